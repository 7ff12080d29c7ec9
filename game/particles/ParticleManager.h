// SPDX-License-Identifier: GPL-3.0-or-later
// A screen's particle effects: the effects loaded from its effect file, one
// pool of particle records shared by all of them (allocated once, when the
// collection is made) and one texture table shared by their loads.
#pragma once
#include "ParticleSystem.h"
#include "TextureCache.h"

class cParticleManager {
public:
    // Seeds the game's random generator from the clock and allocates the
    // pool of capacity particle records (the screens use 1000).
    explicit cParticleManager(int capacity);
    // Frees the pool, the effects and the texture table, and deletes the
    // textures the table made.
    ~cParticleManager();
    cParticleManager(const cParticleManager&) = delete;
    cParticleManager& operator=(const cParticleManager&) = delete;

    // Adds effects read from file (relative to the game's folder): the one
    // named section, or with none every section of the file. Each new
    // effect goes to the front of the list, so the file's last section
    // comes first.
    void Load(const char* file, const char* section = nullptr);

    // The first effect of the list whose name equals name exactly, or
    // nullptr. Names keep at most 10 characters.
    cParticleSystem* Find(const char* name) const;

    // Start(duration) on every effect, in list order.
    void StartAll(int duration);

    // UpdateAndDraw(pool, update) on every effect, in list order.
    void UpdateAndDrawAll(bool update);

    cParticle* particles = nullptr;     // the block of all records
    cTextureCache textures;
    cParticleSystem* effects = nullptr; // newest first
    cParticle* pool = nullptr;          // first free record; screens pass it to UpdateAndDraw
};
