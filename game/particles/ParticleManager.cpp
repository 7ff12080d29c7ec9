// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParticleManager.h"

#include <cstring>
#include <string>

#include "Clock.h"
#include "Ini.h"
#include "Random.h"

// Threads every record into one free list through next, with pool at its head. Effects take
// records from that head in Emit and Advance pushes retired ones back, so running effects allocate
// no particles. A capacity of 0 or less leaves the pool null, and Advance then emits nothing.
cParticleManager::cParticleManager(int capacity)
{
    SRand(timeGetTime());
    const int count = capacity > 0 ? capacity : 0;
    if (count > 0) {
        particles = new cParticle[count]();
        for (int i = 0; i + 1 < count; ++i)
            particles[i].next = &particles[i + 1];
        particles[count - 1].next = nullptr;
        pool = particles;
    }
}

cParticleManager::~cParticleManager()
{
    // The records of every effect lie in the one block: no per-particle work.
    delete[] particles;
    // Nothing but this collection's effects uses the textures its table made.
    textures.DeleteTextures();
    textures.Release();
    while (cParticleSystem* effect = effects) {
        // The link lies inside the effect, so it is read before the delete.
        effects = effect->nextEffect;
        delete effect;
    }
}

void cParticleManager::Load(const char* file, const char* section)
{
    if (section) {
        cParticleSystem* effect = new cParticleSystem;
        // Linked before loading: if the file is missing, the effect still stays in the list with
        // its initial settings, and the destructor frees it.
        effect->nextEffect = effects;
        effects = effect;
        effect->Load(file, section, &textures);
        return;
    }
    char names[2600];
    const std::string path = std::string("./") + file;
    GetPrivateProfileSectionNamesA(names, sizeof names, path.c_str());
    // The names lie back to back, each closed by a zero, and an empty name ends the list: "fire"
    // is stepped over by 5 characters.
    for (const char* name = names; *name; name += std::char_traits<char>::length(name) + 1) {
        cParticleSystem* effect = new cParticleSystem;
        effect->nextEffect = effects;
        effects = effect;
        effect->Load(file, name, &textures);
    }
}

cParticleSystem* cParticleManager::Find(const char* name) const
{
    for (cParticleSystem* effect = effects; effect; effect = effect->nextEffect) {
        if (std::strcmp(effect->name, name) == 0)
            return effect;
    }
    return nullptr;
}

void cParticleManager::StartAll(int duration)
{
    for (cParticleSystem* effect = effects; effect; effect = effect->nextEffect)
        effect->Start(duration);
}

void cParticleManager::UpdateAndDrawAll(bool update)
{
    for (cParticleSystem* effect = effects; effect; effect = effect->nextEffect)
        effect->UpdateAndDraw(pool, update);
}
