// SPDX-License-Identifier: GPL-3.0-or-later
#include "EffectImpostor.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "Framebuffers.h"

namespace {

// The framebuffer calls: looked up when the first impostor was made, so
// present wherever an impostor holds a framebuffer.
const cFramebufferCalls& Calls() { return *FramebufferCalls(); }

float Dot(const float* m, int row, const cVector3& p)
{
    return m[row] * p.x + m[row + 4] * p.y + m[row + 8] * p.z;
}

} // namespace

cEffectImpostor::~cEffectImpostor() { Destroy(); }

bool cEffectImpostor::Create(int size)
{
    Destroy();
    if (size <= 0 || FramebufferCalls() == nullptr)
        return false;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    size = std::min(size, static_cast<int>(largest));
    if (size < 16)
        return false;

    GLint boundTexture = 0, boundFramebuffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &boundFramebuffer);
    texture.GenerateClamped(GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));

    GLuint name = 0;
    Calls().genFramebuffers(1, &name);
    framebuffer = name;
    Calls().bindFramebuffer(GL_FRAMEBUFFER_EXT, framebuffer);
    Calls().framebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture.Gl(), 0);
    const GLenum status = Calls().checkFramebufferStatus(GL_FRAMEBUFFER_EXT);
    Calls().bindFramebuffer(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(boundFramebuffer));
    if (status != GL_FRAMEBUFFER_COMPLETE_EXT) {
        Destroy();
        return false;
    }
    textureSize = size;
    empty = true;
    return true;
}

void cEffectImpostor::Destroy()
{
    if (framebuffer != 0) {
        GLuint name = framebuffer;
        Calls().deleteFramebuffers(1, &name);
    }
    texture.Reset();
    framebuffer = 0;
    textureSize = 0;
    empty = true;
}

void cEffectImpostor::Reserve(int particles)
{
    if (particles > 0)
        vertices.reserve(static_cast<std::size_t>(particles) * 4);
    // The largest region Render may read back.
    readBack.reserve(static_cast<std::size_t>(textureSize) * static_cast<std::size_t>(textureSize) * 4);
}

void cEffectImpostor::Render(const cParticleSystem& effect, const std::vector<cParticleSprite>& sprites, Blend how,
                             float pixelsPerUnit)
{
    empty = true;
    blend = how;
    if (!Ready() || sprites.empty() || !(pixelsPerUnit > 0.0f))
        return;

    // The camera's right (row 0), up (row 1) and backward (row 2) axes in
    // the scene: a sprite at p lies at (p.right, p.up) in the plane facing
    // the viewer, at depth p.backward.
    const float* m = effect.NotedView();
    float aLow = INFINITY, aHigh = -INFINITY, bLow = INFINITY, bHigh = -INFINITY, depth = 0.0f, height = 0.0f;
    for (const cParticleSprite& sprite : sprites) {
        const float a = Dot(m, 0, sprite.position), b = Dot(m, 1, sprite.position);
        const float s = std::fabs(sprite.size);
        aLow = std::min(aLow, a - s), aHigh = std::max(aHigh, a + s);
        bLow = std::min(bLow, b - s), bHigh = std::max(bHigh, b + s);
        depth += Dot(m, 2, sprite.position);
        height += b;
    }
    depth /= static_cast<float>(sprites.size());
    height /= static_cast<float>(sprites.size());
    if (!(aHigh > aLow) || !(bHigh > bLow) || !std::isfinite(aHigh - aLow) || !std::isfinite(bHigh - bLow))
        return;

    // Texels per unit: the screen's density where the effect shows largest,
    // or less when the region would not fit; a texel of margin on each
    // side, so that the square's edges read only the cleared colour.
    const int room = textureSize - 2;
    float density = std::min({pixelsPerUnit, room / (aHigh - aLow), room / (bHigh - bLow)});
    const int columns = std::min(textureSize, static_cast<int>(std::ceil((aHigh - aLow) * density)) + 2);
    const int rows = std::min(textureSize, static_cast<int>(std::ceil((bHigh - bLow) * density)) + 2);
    aLow -= 1.0f / density, bLow -= 1.0f / density;
    aHigh = aLow + columns / density, bHigh = bLow + rows / density;

    vertices.clear();
    for (const cParticleSprite& sprite : sprites) {
        const float a = Dot(m, 0, sprite.position), b = Dot(m, 1, sprite.position), s = sprite.size;
        const cColour& c = sprite.colour;
        vertices.push_back({0.0f, 0.0f, c, {a - s, b - s, 0.0f}});
        vertices.push_back({1.0f, 0.0f, c, {a + s, b - s, 0.0f}});
        vertices.push_back({1.0f, 1.0f, c, {a + s, b + s, 0.0f}});
        vertices.push_back({0.0f, 1.0f, c, {a - s, b + s, 0.0f}});
    }

    const float flat[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    DrawRegion(columns, rows, aLow, aHigh, bLow, bHigh, flat, effect.texture, vertices.data(),
               static_cast<int>(vertices.size()));

    // The square spans the centres of the margin texels, so that its edges
    // read the cleared colour alone.
    const float half = 0.5f / density;
    s0 = 0.5f / textureSize, s1 = (columns - 0.5f) / textureSize;
    t0 = 0.5f / textureSize, t1 = (rows - 0.5f) / textureSize;
    // Much of the square shows the cleared colour, which adds nothing (or
    // darkens nothing): a flame is a drop in a box. So the square is cut
    // down to the rectangle around the texels that hold light, which shows
    // the same pixels for less of the renderer's work. (A closer outline
    // cost more in its extra edges than it spared.)
    float as[4] = {aLow + half, aHigh - half, aHigh - half, aLow + half};
    float bs[4] = {bLow + half, bLow + half, bHigh - half, bHigh - half};
    float ss[4] = {s0, s1, s1, s0}, ts[4] = {t0, t0, t1, t1};
    if (trimToLight) {
        float uLow = 0.0f, uHigh = 0.0f, vLow = 0.0f, vHigh = 0.0f;
        if (!FindLight(columns, rows, uLow, uHigh, vLow, vHigh))
            return; // nothing to show anywhere
        const float us[4] = {uLow, uHigh, uHigh, uLow}, vs[4] = {vLow, vLow, vHigh, vHigh};
        for (int k = 0; k < 4; ++k) {
            as[k] = aLow + us[k] / density, bs[k] = bLow + vs[k] / density;
            ss[k] = us[k] / textureSize, ts[k] = vs[k] / textureSize;
        }
    }
    // The square stands upright through the particles' middle rather than
    // facing the viewer squarely: it is tilted about the viewer's right axis
    // so that its up side runs along the scene's vertical (as a flame or a
    // column of smoke does). Seen from the camera it covers the same spot;
    // at places off the middle of the view, the perspective then leans it as
    // it leans the particles' column. For a view from nearly straight above
    // the tilt is held to about 63 degrees (an upright square would be seen
    // edge on). Tilting it half way to upright matched the particles best on
    // frozen frames of the playing screen (the particles also spread in depth
    // around their column, which the full tilt overstates).
    constexpr float kLean = 0.5f;
    const float upright = m[5], lean = m[6]; // the vertical's share of up and of backward
    float slope = std::fabs(upright) > 1e-3f ? lean / upright : (lean >= 0.0f ? 2.0f : -2.0f);
    slope = std::clamp(slope, -2.0f, 2.0f);
    for (int k = 0; k < 4; ++k) {
        // The point (a, b, e) of the camera's axes, back in the scene.
        const float a = as[k], b = bs[k], e = depth + kLean * slope * (b - height);
        corner[k] = {m[0] * a + m[1] * b + m[2] * e, m[4] * a + m[5] * b + m[6] * e, m[8] * a + m[9] * b + m[10] * e};
        cornerS[k] = ss[k], cornerT[k] = ts[k];
    }
    empty = false;
}

void cEffectImpostor::DrawRegion(int columns, int rows, float left, float right, float bottom, float top,
                                 const float* view, int picture, const cParticleVertex* quads, int count)
{
    GLint boundTexture = 0, boundFramebuffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &boundFramebuffer);
    glPushAttrib(GL_VIEWPORT_BIT | GL_SCISSOR_BIT | GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
    Calls().bindFramebuffer(GL_FRAMEBUFFER_EXT, framebuffer);
    glViewport(0, 0, columns, rows);
    glScissor(0, 0, columns, rows);
    glEnable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (blend == Blend::Adds)
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    else
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    if (blend == Blend::Adds)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(left, right, bottom, top, -100.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(view);
    if (picture != -1) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(picture));
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    DrawParticleVertices(GL_QUADS, quads, count);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
    Calls().bindFramebuffer(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(boundFramebuffer));
    glPopAttrib();
}

// A texel holds light when it differs from the cleared colour in red, green
// or blue. The square's texture is sampled between the four nearest texels,
// so a pixel reads a lit texel when its point lies within a texel's width of
// that texel's middle: the rectangle bounds those points, a hundredth of a
// texel wide of them, in texels of the region. Outside it every pixel reads
// the cleared colour alone, which the square's blend leaves as it was.
bool cEffectImpostor::FindLight(int columns, int rows, float& uLow, float& uHigh, float& vLow, float& vHigh)
{
    const std::size_t bytes = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) * 4;
    if (readBack.size() < bytes)
        readBack.resize(bytes);
    GLint boundFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &boundFramebuffer);
    Calls().bindFramebuffer(GL_FRAMEBUFFER_EXT, framebuffer);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(0, 0, columns, rows, GL_RGBA, GL_UNSIGNED_BYTE, readBack.data());
    glPopClientAttrib();
    Calls().bindFramebuffer(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(boundFramebuffer));

    const unsigned char cleared = blend == Blend::Adds ? 0 : 255;
    int iLow = INT_MAX, iHigh = INT_MIN, jLow = INT_MAX, jHigh = INT_MIN;
    const unsigned char* texel = readBack.data();
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i, texel += 4) {
            if (texel[0] == cleared && texel[1] == cleared && texel[2] == cleared)
                continue;
            iLow = std::min(iLow, i), iHigh = std::max(iHigh, i);
            jLow = std::min(jLow, j), jHigh = std::max(jHigh, j);
        }
    if (iLow > iHigh)
        return false;
    // Texel i spans i..i+1 and is read from i - 0.5 to i + 1.5. The square's
    // edges run through the margin texels' middles: the rectangle stays
    // within them.
    constexpr float kWide = 0.01f;
    uLow = std::max(iLow - 0.5f - kWide, 0.5f), uHigh = std::min(iHigh + 1.5f + kWide, columns - 0.5f);
    vLow = std::max(jLow - 0.5f - kWide, 0.5f), vHigh = std::min(jHigh + 1.5f + kWide, rows - 0.5f);
    return true;
}

void cEffectImpostor::AppendSquare(float dx, float dy, float dz, std::vector<cParticleVertex>& batch) const
{
    if (empty)
        return;
    const cColour white = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int k = 0; k < 4; ++k)
        batch.push_back({cornerS[k], cornerT[k], white, {corner[k].x + dx, corner[k].y + dy, corner[k].z + dz}});
}

void cEffectImpostor::Draw(const cParticleVertex* squares, int count) const
{
    if (count <= 0 || !Ready())
        return;
    GLint boundTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    texture.Bind();
    if (blend == Blend::Adds)
        glBlendFunc(GL_ONE, GL_ONE);
    else
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
    {
        // The squares are white: the region's own colour is what they show.
        const cTexelsAsTheyAre texelsAsTheyAre;
        DrawParticleVertices(GL_QUADS, squares, count);
    }
    if (blend == Blend::Adds)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
}
