// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Clock.h"
#include "Decimal.h"
#include "Ini.h"
#include "Random.h"
#include "Texture.h"
#include "TextureCache.h"

// Maps one Rand() value linearly onto the range: with min 2 and max 4, a value of 16384 gives just
// over 3. Equal bounds return min yet still use up a random number, and a reversed pair simply
// runs downwards from min.
float RandomRange(float min, float max)
{
    // 1/32767 rounded to a float; the product is formed left to right.
    constexpr float k = 1.0f / 32767.0f;
    return min + static_cast<float>(Rand()) * (max - min) * k;
}

// t is the angle away from the z axis and p the turn around it: t = 0 gives (0, 0, r) whatever p
// is, and t = pi/2 with p = 0 gives (r, 0, 0).
cVector3 SphericalOffset(float r, float t, float p)
{
    return {r * std::sin(t) * std::cos(p), r * std::sin(t) * std::sin(p), r * std::cos(t)};
}

// The result has length 1, so the speed Emit multiplies in is the particle's whole speed. Here yaw
// is the rise towards y: 0 and 0 point along +z, and a yaw of pi/2 points along +y at every pitch.
cVector3 DirectionFromAngles(float yaw, float pitch)
{
    return {std::cos(yaw) * std::sin(pitch), std::sin(yaw), std::cos(yaw) * std::cos(pitch)};
}

cParticleSystem::cParticleSystem() = default;

namespace {

// Reads one real key: text of at most 259 characters, its leading decimal number.
float ReadReal(const char* section, const char* key, const char* defaultText, const char* path)
{
    char buffer[260];
    GetPrivateProfileStringA(section, key, defaultText, buffer, sizeof buffer, path);
    return static_cast<float>(DecimalValue(buffer));
}

void ReadColour(const char* section, const char* prefix, const char* const defaults[4], cColour& colour,
                const char* path)
{
    static const char* const suffixes[4] = {".r", ".g", ".b", ".a"};
    float* components[4] = {&colour.r, &colour.g, &colour.b, &colour.a};
    char key[32];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(key, sizeof key, "%s%s", prefix, suffixes[i]);
        *components[i] = ReadReal(section, key, defaults[i], path);
    }
}

void ReadVector(const char* section, const char* prefix, const char* defaultX, const char* defaultY,
                const char* defaultZ, cVector3& vector, const char* path)
{
    const std::string base = prefix;
    vector.x = ReadReal(section, (base + ".x").c_str(), defaultX, path);
    vector.y = ReadReal(section, (base + ".y").c_str(), defaultY, path);
    vector.z = ReadReal(section, (base + ".z").c_str(), defaultZ, path);
}

} // namespace

// Returns before changing anything when the file is missing. Otherwise each absent key takes the
// default text given here, not the effect's previous value. Live particles and the emission state
// are left as they are.
void cParticleSystem::Load(const char* file, const char* section, cTextureCache* textures)
{
    const std::string pathText = std::string("./") + file;
    const char* path = pathText.c_str();
    if (!FileExists(path))
        return;

    SetName(section);

    if (textures) {
        char picture[260];
        GetPrivateProfileStringA(section, "texture", "", picture, sizeof picture, path);
        texture = textures->Lookup(picture);
    }

    const char* s = section;
    ReadVector(s, "pos", "0", "0", "0", pos, path);
    total = GetPrivateProfileIntA(s, "totalParticles", 300, path);
    // Rates are particles per millisecond. With the defaults, a 10 ms update owes 3000, which
    // Advance caps at the total of 300.
    emitsPerMsMin = ReadReal(s, "emitsPerMsMin", "300", path);
    emitsPerMsMax = ReadReal(s, "emitsPerMsMax", "300", path);
    duration = GetPrivateProfileIntA(s, "duration", 0, path);
    rMin = ReadReal(s, "rMin", "0", path);
    rMax = ReadReal(s, "rMax", "0", path);
    tMin = ReadReal(s, "tMin", "0", path);
    tMax = ReadReal(s, "tMax", "0", path);
    pMin = ReadReal(s, "pMin", "0", path);
    pMax = ReadReal(s, "pMax", "0", path);
    yawMin = ReadReal(s, "yawMin", "0", path);
    yawMax = ReadReal(s, "yawMax", "6.28318530717958647692", path);
    pitchMin = ReadReal(s, "pitchMin", "0", path);
    pitchMax = ReadReal(s, "pitchMax", "6.28318530717958647692", path);
    speedMin = ReadReal(s, "speedMin", "0.0020", path);
    speedMax = ReadReal(s, "speedMax", "0.0020", path);
    lifeMin = ReadReal(s, "lifeMin", "2800", path);
    lifeMax = ReadReal(s, "lifeMax", "2800", path);
    startSizeMin = ReadReal(s, "startSizeMin", "0.05", path);
    startSizeMax = ReadReal(s, "startSizeMax", "0.05", path);
    endSizeMin = ReadReal(s, "endSizeMin", "0.05", path);
    endSizeMax = ReadReal(s, "endSizeMax", "0.05", path);
    static const char* const startMin[4] = {"1", "0.3", "0.3", "1"};
    static const char* const startMax[4] = {"1", "0.4", "0.4", "1"};
    static const char* const endMin[4] = {"0", "0.3", "1", "0"};
    static const char* const endMax[4] = {"0", "0.4", "1", "0.5"};
    ReadColour(s, "startColorMin", startMin, startColourMin, path);
    ReadColour(s, "startColorMax", startMax, startColourMax, path);
    ReadColour(s, "endColorMin", endMin, endColourMin, path);
    ReadColour(s, "endColorMax", endMax, endColourMax, path);
    ReadVector(s, "force", "0", "-0.000001", "0", force, path);
    ReadVector(s, "ejectorPos", "0", "0", "0", ejectorPos, path);
    ReadVector(s, "ejectorPower", "0.00035", "0.00035", "0.00035", ejectorPower, path);

    if (GetPrivateProfileIntA(s, "runEjector", 0, path) == 1)
        StartEjector();
    else
        StopEjector();
    // Comes last because it sizes its buffers from total and measures texture, both read above.
    // Measuring a new texture queries OpenGL, so a context must be current.
    PrepareDrawing();
}

void cParticleSystem::SetName(const char* text)
{
    std::strncpy(name, text, kNameLength);
    // strncpy writes no terminator when the text fills the whole length. Find compares with the
    // shortened name, so a longer section name has to be looked up in its cut form.
    name[kNameLength] = '\0';
}

// Advance works each position out afresh from the origin, so switching the ejector acts on live
// particles at their next update, and switching it off puts them back on their unpulled paths.
// With a power of 0.00035, a particle aged 1000 ms is moved 35% of the way to ejectorPos.
void cParticleSystem::StartEjector()
{
    ejectorOn = true;
}

void cParticleSystem::StopEjector()
{
    ejectorOn = false;
}

// Does nothing while the effect is still emitting. A negative argument keeps the current duration;
// any other replaces it for later starts too. Particles still alive from an earlier run carry on.
void cParticleSystem::Start(int newDuration)
{
    if (!stopped)
        return;
    toEmit = 0.0f;
    if (newDuration >= 0)
        duration = newDuration;
    // Advance counts this down only while it is above 0, so a duration of 0 emits without a time
    // limit. From 100 ms, an update of 30 leaves 70; a following one of 80 is cut to 70 and stops
    // the emission.
    remaining = duration;
    // One millisecond before now, so the first update owes at least one millisecond's worth.
    lastUpdate = timeGetTime() - 1;
    stopped = false;
}

// Stays true after emission ends until the last particle is retired, which happens only in
// updates, not in draws with update false.
bool cParticleSystem::IsActive() const
{
    return !stopped || live != nullptr;
}

// Moves the pool's first record to the front of the live list and fills it in. The caller must
// make sure pool is not null and the total is not reached, as Advance does. The order of the
// random draws decides which number each property gets, so reordering them changes the effect for
// a given seed.
void cParticleSystem::Emit(cParticle*& pool, std::uint32_t now)
{
    cParticle* particle = pool;
    pool = particle->next;
    particle->next = live;
    live = particle;

    const float r = RandomRange(rMin, rMax);
    const float t = RandomRange(tMin, tMax);
    const float p = RandomRange(pMin, pMax);
    const cVector3 offset = SphericalOffset(r, t, p);
    // pos is added once, at birth: moving the effect later shifts new particles only.
    particle->origin = {offset.x + pos.x, offset.y + pos.y, offset.z + pos.z};

    const float yaw = RandomRange(yawMin, yawMax);
    const float pitch = RandomRange(pitchMin, pitchMax);
    const float speed = RandomRange(speedMin, speedMax);
    const cVector3 direction = DirectionFromAngles(yaw, pitch);
    particle->velocity = {direction.x * speed, direction.y * speed, direction.z * speed};

    // A braced list is evaluated left to right, unlike function arguments, so the draws keep the
    // order r, g, b, a.
    const cColour birth = {RandomRange(startColourMin.r, startColourMax.r),
                           RandomRange(startColourMin.g, startColourMax.g),
                           RandomRange(startColourMin.b, startColourMax.b),
                           RandomRange(startColourMin.a, startColourMax.a)};

    const float s0 = RandomRange(startSizeMin, startSizeMax);
    const float s1 = RandomRange(endSizeMin, endSizeMax);

    // The cast drops the fraction, so a drawn life of 0.9 becomes 0.
    particle->life = static_cast<std::int32_t>(RandomRange(lifeMin, lifeMax));
    particle->birth = now;

    // A particle of life 0 (or less) never moves: it is retired in the pass
    // that emits it, so its rates are never used; 0 keeps them finite.
    const float life = particle->life > 0 ? static_cast<float>(particle->life) : 0.0f;
    // Change per millisecond: red going from 1 to 0 over a life of 2800 gets about -0.000357, and
    // Advance shows 0.5 at age 1400. Since it multiplies by age rather than adding up steps, the
    // frame rate does not alter the fade.
    const auto rate = [life](float end, float start) { return life > 0.0f ? (end - start) / life : 0.0f; };
    const float endR = RandomRange(endColourMin.r, endColourMax.r);
    particle->colourRate.r = rate(endR, birth.r);
    const float endG = RandomRange(endColourMin.g, endColourMax.g);
    particle->colourRate.g = rate(endG, birth.g);
    const float endB = RandomRange(endColourMin.b, endColourMax.b);
    particle->colourRate.b = rate(endB, birth.b);
    const float endA = RandomRange(endColourMin.a, endColourMax.a);
    particle->colourRate.a = rate(endA, birth.a);

    particle->startColour = birth;
    particle->startSize = s0;
    particle->sizeRate = rate(s1, s0);

    // The drawing pass of the same update sets these again from age 0; they
    // are set here too so that the record never carries a previous owner's values.
    particle->position = particle->origin;
    particle->colour = birth;
    particle->size = s0;

    // Paired with the decrement in Advance when a particle is retired; the count must match the
    // live list, as it is what holds emission to the total.
    ++liveCount;
}
