// SPDX-License-Identifier: GPL-3.0-or-later
// One effect drawn once per frame into a picture of its own, then shown as a
// single square at each of many places: what the playing screen does with
// its flame and its smoke, so that a board full of flames costs one square
// per tile instead of one square per particle per tile.
//
// The particles are laid out in the plane that faces the viewer (the plane
// of their own squares), into a region of a texture behind a framebuffer
// object. A place then gets one square in that plane, at the particles'
// mean depth, showing the region: the same light the particles would add
// there, but for the small error of flattening the effect onto one plane
// (the viewer's perspective across the effect's own depth) and the picture's
// resampling.
//
// Additive effects (blend source alpha, one) sum their light into a black
// region and the square adds it; darkening effects (blend zero, one minus
// source colour) multiply their shade into a white region and the square
// multiplies by it. Both give what the particles give, as long as the effect
// draws its particles with that blend and no depth writes.
#pragma once
#include <vector>

#include "GlObjects.h"
#include "ParticleSystem.h"

class cEffectImpostor {
public:
    enum class Blend {
        Adds,    // source alpha, one
        Darkens, // zero, one minus source colour
    };

    cEffectImpostor() = default;
    cEffectImpostor(const cEffectImpostor&) = delete;
    cEffectImpostor& operator=(const cEffectImpostor&) = delete;
    ~cEffectImpostor();

    // Makes the texture and its framebuffer, size x size texels, in the
    // current context. False (and nothing made) when the driver has no
    // framebuffer objects or the framebuffer cannot be drawn into: the
    // caller then draws the particles themselves.
    bool Create(int size);
    // Deletes what Create made; Ready() is false afterwards.
    void Destroy();
    bool Ready() const { return framebuffer != 0; }

    // Lays out sprites (as effect.UpdateAndCollect left them, around the
    // origin) into this impostor's region, facing the camera the effect
    // noted, with the effect's picture and blend. pixelsPerUnit: how many
    // pixels a unit of the scene spans on the screen at the nearest place
    // the effect will be shown (the region is drawn at that density, or
    // less when the effect would not fit). Restores every state it changes.
    // Leaves the impostor empty (nothing to show) when there is no sprite.
    void Render(const cParticleSystem& effect, const std::vector<cParticleSprite>& sprites, Blend blend,
                float pixelsPerUnit);

    // Adds to batch the square that shows the last rendered region at the
    // place moved by (dx, dy, dz) from the origin: four corners in the
    // plane facing the camera, white, cut down to the rectangle where the
    // region holds light. Nothing when the impostor is empty.
    void AppendSquare(float dx, float dy, float dz, std::vector<cParticleVertex>& batch) const;

    // Draws squares made by AppendSquare with the impostor's texture and the
    // blend that applies the region (one, one to add; zero, source colour to
    // darken), then puts back the blend the effect draws with.
    void Draw(const cParticleVertex* vertices, int count) const;

    // The texture (for tests).
    unsigned Texture() const { return texture.Gl(); }

    // Whether Render cuts the square down to the part of the region that
    // holds light (on unless a test compares it with the whole square).
    bool trimToLight = true;

private:
    // Draws count corners of quads into the region of columns x rows
    // texels, which shows left..right, bottom..top of the view's x and y
    // (view: a model-view matrix), cleared and blended for `blend`.
    void DrawRegion(int columns, int rows, float left, float right, float bottom, float top, const float* view,
                    int picture, const cParticleVertex* quads, int count);
    // Reads the region back and finds the rectangle, in texels, that every
    // pixel reading a texel that holds light lies in. False when no texel
    // holds light.
    bool FindLight(int columns, int rows, float& uLow, float& uHigh, float& vLow, float& vHigh);

    unsigned framebuffer = 0;
    cTexture texture;
    int textureSize = 0;
    Blend blend = Blend::Adds;
    bool empty = true;
    // The region in texture coordinates and the square's corners relative
    // to the place: centre offset plus right and up spans.
    float s0 = 0.0f, s1 = 0.0f, t0 = 0.0f, t1 = 0.0f;
    cVector3 corner[4] = {};
    float cornerS[4] = {}, cornerT[4] = {};
    // The region as read back for FindLight, kept so that nothing is
    // allocated per frame.
    std::vector<unsigned char> readBack;
    // The layout's own vertices, kept so that rendering allocates nothing
    // once it has held the most particles the effect shows.
    std::vector<cParticleVertex> vertices;

public:
    // Room for the layout of `particles` particles, made ahead of the frames.
    void Reserve(int particles);
};
