// SPDX-License-Identifier: GPL-3.0-or-later
// One particle effect: its definition (read from one section of an effect
// file), the particles it has alive, and the per-frame simulation and drawing.
// Particle records are never allocated here: they move between the shared
// pool of the effect's collection (cParticleManager) and the effect's own
// live list.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

class cTextureCache;

// Three single-precision coordinates.
struct cVector3 {
    float x;
    float y;
    float z;
};

// Red, green, blue and opacity, 0 to 1.
struct cColour {
    float r;
    float g;
    float b;
    float a;
};

// One particle record. Its state is a closed-form function of its age, so
// only the birth values and the rates are needed to place it at any time.
struct cParticle {
    cParticle* next;        // next record of the live list or of the pool
    cVector3 origin;        // position at birth
    cVector3 position;      // position at the last update
    cVector3 velocity;      // units per millisecond
    std::uint32_t birth;    // clock value at emission
    std::int32_t life;      // milliseconds
    cColour startColour;    // colour at birth
    cColour colourRate;     // change of each component per millisecond
    cColour colour;         // colour at the last update
    float startSize;        // half the side of the drawn square at birth
    float sizeRate;         // change of size per millisecond
    float size;             // size at the last update
};

// One corner of a particle's square (or a particle's point) as vertex arrays
// take it: texture coordinates, colour, position.
struct cParticleVertex {
    float s;
    float t;
    cColour colour;
    cVector3 position;
};

// A particle as UpdateAndCollect keeps it: where, in what colour, how big.
struct cParticleSprite {
    cVector3 position;
    cColour colour;
    float size;
};

// Draws count vertices in one call with OpenGL's primitive mode (GL_QUADS,
// GL_POINTS ...), in the picture and states in force.
void DrawParticleVertices(unsigned mode, const cParticleVertex* vertices, int count);

// A random real between min and max, both included, from the game's
// generator (Rand): min + Rand() * (max - min) * (1/32767 as a float).
float RandomRange(float min, float max);

// (r sin t cos p, r sin t sin p, r cos t): t measured from +z, p around z from +x toward +y.
cVector3 SphericalOffset(float r, float t, float p);

// Unit vector (cos yaw sin pitch, sin yaw, cos yaw cos pitch): yaw is the
// elevation, pitch the heading around y from +z toward +x.
cVector3 DirectionFromAngles(float yaw, float pitch);

class cParticleSystem {
public:
    static constexpr int kNameLength = 10;

    cParticleSystem();
    cParticleSystem(const cParticleSystem&) = delete;
    cParticleSystem& operator=(const cParticleSystem&) = delete;

    // Reads the definition of section from "./" + file. A missing file
    // changes nothing (defaults, empty name); a missing section or key
    // gives the defaults. textures: the collection's texture table, or
    // nullptr to leave the effect without texture.
    void Load(const char* file, const char* section, cTextureCache* textures);

    // The name becomes the first 10 characters of text.
    void SetName(const char* text);

    // Begins emitting, unless the effect already emits. duration >= 0
    // replaces the configured duration; -1 keeps it.
    void Start(int newDuration);

    // True while the effect emits or any of its particles lives.
    bool IsActive() const;

    // update true: advances the effect to the clock's time (emits, moves and
    // retires particles, taking records from and returning them to pool),
    // then draws; false: draws the particles where the last update left them.
    // Draws points without texture and camera-facing squares with one; where
    // black changes nothing (see AppendVertices), the squares are cut.
    void UpdateAndDraw(cParticle*& pool, bool update);

    // For drawing the effect at many places with few calls: does what
    // UpdateAndDraw does, but instead of drawing sets sprites to the
    // particles it would draw, in the same order, and notes the camera in
    // force (model-view and projection matrices, viewport) that the squares
    // are to face.
    void UpdateAndCollect(cParticle*& pool, bool update, std::vector<cParticleSprite>& sprites);
    // Adds to batch the sprites moved by (dx, dy, dz), as UpdateAndDraw
    // would draw them there: four corners per particle facing the noted
    // camera when the effect has a texture, one point otherwise. A square
    // keeps only the part of its picture that can add anything at the size
    // it shows on the screen: where all texels the renderer may read (at
    // every mip level it may choose) are black, the square would change no
    // pixel, and leaving that part out spares its fill.
    void AppendVertices(const std::vector<cParticleSprite>& sprites, float dx, float dy, float dz,
                        std::vector<cParticleVertex>& batch);
    // Draws vertices made by AppendVertices in one call, with the effect's
    // texture (squares) or without texture (points), as UpdateAndDraw does.
    void DrawVertices(const cParticleVertex* vertices, int count) const;

    // Moves the first record of pool to the front of the live list and gives
    // it random birth values. Only UpdateAndDraw calls it, with a pool that
    // is not empty.
    void Emit(cParticle*& pool, std::uint32_t now);

    void StartEjector();
    void StopEjector();

    // The model-view matrix UpdateAndCollect noted (column-major): the
    // camera the squares face.
    const float* NotedView() const { return view; }

    // Makes ready, ahead of the frames, what drawing the effect needs: the
    // cut areas of its picture (read back from the picture once) and room
    // for as many particles as the effect may show. Load calls it; call it
    // again after changing the texture or the total by hand.
    void PrepareDrawing();

    // Run-time state.
    bool stopped = true;             // not emitting
    bool ejectorOn = false;          // the pull toward ejectorPos is applied
    cParticle* live = nullptr;       // living particles, newest first
    std::int32_t liveCount = 0;
    float toEmit = 0.0f;             // particles owed and not yet emitted
    std::int32_t texture = -1;       // OpenGL texture, -1 for none (points)
    std::uint32_t lastUpdate = 0;    // clock value of the last emitting update
    std::int32_t remaining = 0;      // emission time left when the duration is limited
    cParticleSystem* nextEffect = nullptr; // next effect of the collection
    char name[kNameLength + 1] = {};

    // Definition (the keys of the effect file), with the defaults of a key
    // that is missing.
    cVector3 pos = {0.0f, 0.0f, 0.0f};
    std::int32_t total = 300;        // most particles alive at once
    float rMin = 0.0f, rMax = 0.0f;  // distance of a new particle from pos
    float tMin = 0.0f, tMax = 0.0f;  // polar angle from +z, radians
    float pMin = 0.0f, pMax = 0.0f;  // azimuth around z, radians
    float pitchMin = 0.0f, pitchMax = 6.28318530717958647692f; // heading of flight
    float yawMin = 0.0f, yawMax = 6.28318530717958647692f;     // elevation of flight
    float speedMin = 0.0020f, speedMax = 0.0020f;              // units per millisecond
    float emitsPerMsMin = 300.0f, emitsPerMsMax = 300.0f;      // particles per millisecond
    float lifeMin = 2800.0f, lifeMax = 2800.0f;                // milliseconds
    float startSizeMin = 0.05f, startSizeMax = 0.05f;
    float endSizeMin = 0.05f, endSizeMax = 0.05f;
    cColour startColourMin = {1.0f, 0.3f, 0.3f, 1.0f};
    cColour startColourMax = {1.0f, 0.4f, 0.4f, 1.0f};
    cColour endColourMin = {0.0f, 0.3f, 1.0f, 0.0f};
    cColour endColourMax = {0.0f, 0.4f, 1.0f, 0.5f};
    std::int32_t duration = 0;       // emission time after each start, ms; 0 = endless
    cVector3 force = {0.0f, -0.000001f, 0.0f};       // units per ms squared
    cVector3 ejectorPos = {0.0f, 0.0f, 0.0f};
    cVector3 ejectorPower = {0.00035f, 0.00035f, 0.00035f}; // per ms of age, per axis

private:
    // The update of UpdateAndDraw (when update is true), then drawn(particle)
    // for every particle that call draws, in drawing order.
    template <class Sink>
    void Advance(cParticle*& pool, bool update, Sink&& drawn);
    void MeasureTexture();

    // The camera noted by UpdateAndCollect.
    float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float projection[16] = {};
    float viewportWidth = 0.0f, viewportHeight = 0.0f;
    bool cropping = false; // the camera allows squares to be cut down

    // For texture (measured once per texture): its size, and for each mip
    // level k the texture coordinates u0, u1, v0, v1 outside which every
    // level up to k reads only black texels.
    std::int32_t measuredTexture = -1;
    float textureWidth = 0.0f, textureHeight = 0.0f;
    bool mipmapped = false;
    std::vector<std::array<float, 4>> windows;

    // UpdateAndDraw's own batch, kept from frame to frame so that drawing
    // allocates nothing once it has held the most particles the effect shows.
    std::vector<cParticleSprite> drawnSprites;
    std::vector<cParticleVertex> drawnVertices;
};
