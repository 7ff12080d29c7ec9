// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParticleSystem.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "ParticleAdvance.h"

// Drawing an effect's particles: one by one, or collected and cut to the lit
// part of their picture, then sent in one call.

namespace {

// True when a black texel drawn now changes no pixel: blending on, either
// adding light (source alpha, one) or darkening by the source colour (zero,
// one minus source colour), no depth written, and drawing for real (not
// feedback or selection, which report the squares themselves).
bool BlackChangesNothing()
{
    if (!glIsEnabled(GL_BLEND))
        return false;
    GLint mode = GL_RENDER, source = 0, destination = 0, equation = GL_FUNC_ADD;
    GLboolean depthWrites = GL_TRUE;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    glGetIntegerv(GL_BLEND_EQUATION, &equation);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    const bool adds = source == GL_SRC_ALPHA && destination == GL_ONE;
    const bool darkens = source == GL_ZERO && destination == GL_ONE_MINUS_SRC_COLOR;
    return mode == GL_RENDER && equation == GL_FUNC_ADD && (adds || darkens) &&
           (!depthWrites || !glIsEnabled(GL_DEPTH_TEST));
}

} // namespace

void cParticleSystem::UpdateAndDraw(cParticle*& pool, bool update)
{
    if (live == nullptr && !(update && !stopped))
        return;
    // Where the black of the picture changes nothing, the squares go out as
    // the playing screen sends its flames: cut to the lit part of their
    // picture, in one call. The same pixels, for less of the renderer's time.
    if (texture != -1 && BlackChangesNothing()) {
        UpdateAndCollect(pool, update, drawnSprites);
        drawnVertices.clear();
        AppendVertices(drawnSprites, 0.0f, 0.0f, 0.0f, drawnVertices);
        DrawVertices(drawnVertices.data(), static_cast<int>(drawnVertices.size()));
        return;
    }
    // Nothing is sent to OpenGL until the update is over: it may leave no
    // particle to draw.
    bool begun = false;
    const bool textured = texture != -1;
    GLfloat m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const auto begin = [&] {
        begun = true;
        if (textured) {
            glPushMatrix();
            glGetFloatv(GL_MODELVIEW_MATRIX, m);
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
            glBegin(GL_QUADS);
        } else {
            glDisable(GL_TEXTURE_2D);
            glBegin(GL_POINTS);
        }
    };
    Advance(pool, update, [&](const cParticle& particle) {
        if (!begun)
            begin();
        const cColour& c = particle.colour;
        glColor4f(c.r, c.g, c.b, c.a);
        const cVector3& p = particle.position;
        if (textured) {
            const float s = particle.size;
            const float rx = m[0] * s, ry = m[4] * s, rz = m[8] * s;
            const float ux = m[1] * s, uy = m[5] * s, uz = m[9] * s;
            glTexCoord2f(0.0f, 0.0f);
            glVertex3f(p.x - rx - ux, p.y - ry - uy, p.z - rz - uz);
            glTexCoord2f(1.0f, 0.0f);
            glVertex3f(p.x + rx - ux, p.y + ry - uy, p.z + rz - uz);
            glTexCoord2f(1.0f, 1.0f);
            glVertex3f(p.x + rx + ux, p.y + ry + uy, p.z + rz + uz);
            glTexCoord2f(0.0f, 1.0f);
            glVertex3f(p.x - rx + ux, p.y - ry + uy, p.z - rz + uz);
        } else {
            glVertex3f(p.x, p.y, p.z);
        }
    });
    if (!begun)
        return;
    glEnd();
    if (textured)
        glPopMatrix();
    else
        glEnable(GL_TEXTURE_2D);
}

void cParticleSystem::UpdateAndCollect(cParticle*& pool, bool update, std::vector<cParticleSprite>& sprites)
{
    sprites.clear();
    if (live == nullptr && !(update && !stopped))
        return;
    Advance(pool, update, [&](const cParticle& particle) {
        sprites.push_back({particle.position, particle.colour, particle.size});
    });
    if (texture == -1)
        return;

    glGetFloatv(GL_MODELVIEW_MATRIX, view);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    viewportWidth = static_cast<float>(viewport[2]);
    viewportHeight = static_cast<float>(viewport[3]);
    MeasureTexture();

    // The size of a square on the screen is easily known when the model-view
    // matrix only turns and moves (the squares then lie parallel to the
    // screen) and the projection neither shears nor mixes x and y.
    const float* m = view;
    bool rigid = true;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const float dot = m[i] * m[j] + m[i + 4] * m[j + 4] + m[i + 8] * m[j + 8];
            rigid = rigid && std::fabs(dot - (i == j ? 1.0f : 0.0f)) < 1e-4f;
        }
    const float* p = projection;
    const bool plain = p[1] == 0.0f && p[4] == 0.0f && p[3] == 0.0f && p[7] == 0.0f && p[0] != 0.0f && p[5] != 0.0f;
    cropping = rigid && plain && viewportWidth > 0.0f && viewportHeight > 0.0f && !windows.empty();
}

void cParticleSystem::PrepareDrawing()
{
    MeasureTexture();
    // Room for every particle the effect may show in one draw (at most its
    // total), up to a bound that keeps a hand-written total of millions
    // from claiming memory no pool could fill.
    constexpr int kMostPrepared = 4096;
    const std::size_t most = static_cast<std::size_t>(std::clamp(total, 0, kMostPrepared));
    drawnSprites.reserve(most);
    drawnVertices.reserve(most * 4);
}

void cParticleSystem::MeasureTexture()
{
    if (measuredTexture == texture)
        return;
    measuredTexture = texture;
    windows.clear();
    if (texture == -1)
        return;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    GLint minFilter = GL_NEAREST_MIPMAP_LINEAR, wrapS = GL_REPEAT, wrapT = GL_REPEAT;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    mipmapped = minFilter != GL_NEAREST && minFilter != GL_LINEAR;
    GLint baseLevel = 0, maxLevel = 1000;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, &baseLevel);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    // Only repeated or edge-clamped pictures are cut (other wrap modes may
    // read a border colour or a mirrored edge).
    const bool plainEdges = (wrapS == GL_REPEAT || wrapS == GL_CLAMP_TO_EDGE) &&
                            (wrapT == GL_REPEAT || wrapT == GL_CLAMP_TO_EDGE);

    std::vector<unsigned char> texels;
    std::array<float, 4> window = {1.0f, 0.0f, 1.0f, 0.0f}; // nothing shows yet
    for (int level = 0; plainEdges && baseLevel == 0; ++level) {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        if (w <= 0 || h <= 0)
            break;
        if (level == 0) {
            textureWidth = static_cast<float>(w);
            textureHeight = static_cast<float>(h);
        }
        texels.resize(static_cast<std::size_t>(w) * h * 3);
        GLint alignment = 4;
        glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        int x0 = w, x1 = -1, y0 = h, y1 = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char* t = &texels[(static_cast<std::size_t>(y) * w + x) * 3];
                if (t[0] | t[1] | t[2]) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
            }
        if (x1 >= 0) {
            // A linear read at u mixes the texels next to u * w - 0.5, so
            // one black texel beyond the lit ones is kept on each side; a
            // side that reaches the edge is not cut (the read may wrap).
            const auto span = [](int lo, int hi, int n, float& from, float& to) {
                const bool cut = lo >= 2 && hi <= n - 3;
                const float a = cut ? static_cast<float>(lo - 1) / static_cast<float>(n) : 0.0f;
                const float b = cut ? static_cast<float>(hi + 2) / static_cast<float>(n) : 1.0f;
                from = std::min(from, a);
                to = std::max(to, b);
            };
            span(x0, x1, w, window[0], window[1]);
            span(y0, y1, h, window[2], window[3]);
        }
        windows.push_back(window);
        if (!mipmapped || level >= maxLevel)
            break;
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

void cParticleSystem::AppendVertices(const std::vector<cParticleSprite>& sprites, float dx, float dy, float dz,
                                     std::vector<cParticleVertex>& batch)
{
    if (texture == -1) {
        for (const cParticleSprite& sprite : sprites)
            batch.push_back({0.0f, 0.0f, sprite.colour,
                             {sprite.position.x + dx, sprite.position.y + dy, sprite.position.z + dz}});
        return;
    }
    const float* m = view;
    const float* p = projection;
    const int levels = static_cast<int>(windows.size());
    for (const cParticleSprite& sprite : sprites) {
        const cVector3 c = {sprite.position.x + dx, sprite.position.y + dy, sprite.position.z + dz};
        const float s = sprite.size;
        const float rx = m[0] * s, ry = m[4] * s, rz = m[8] * s;
        const float ux = m[1] * s, uy = m[5] * s, uz = m[9] * s;
        float u0 = 0.0f, u1 = 1.0f, v0 = 0.0f, v1 = 1.0f;
        if (cropping) {
            // Texels per pixel across the square, as the renderer works out
            // its mip level: the picture's width over the square's width on
            // the screen (the square lies parallel to the screen, so this is
            // the same everywhere on it).
            const float xe = m[0] * c.x + m[4] * c.y + m[8] * c.z + m[12];
            const float ye = m[1] * c.x + m[5] * c.y + m[9] * c.z + m[13];
            const float ze = m[2] * c.x + m[6] * c.y + m[10] * c.z + m[14];
            const float w = p[3] * xe + p[7] * ye + p[11] * ze + p[15];
            const float across = std::fabs(s * p[0] * viewportWidth);
            const float down = std::fabs(s * p[5] * viewportHeight);
            if (w > 0.0f && across > 0.0f && down > 0.0f) {
                const float rho = std::max(textureWidth * w / across, textureHeight * w / down);
                // A level of margin over the one the renderer picks (it may
                // round, or blend two levels): window k serves while rho is
                // at most 2^(k-1). Without mip-maps level 0 serves at every size.
                float limit = mipmapped ? 0.5f : INFINITY;
                for (int k = 0; k < levels; ++k, limit *= 2.0f)
                    if (rho <= limit) {
                        u0 = windows[k][0], u1 = windows[k][1], v0 = windows[k][2], v1 = windows[k][3];
                        break;
                    }
                if (u0 >= u1 || v0 >= v1)
                    continue; // black at every level it may show: adds nothing
            }
        }
        // The corner at texture coordinates (u, v) is c + (2u - 1) r + (2v - 1) up.
        const float a0 = 2.0f * u0 - 1.0f, a1 = 2.0f * u1 - 1.0f;
        const float b0 = 2.0f * v0 - 1.0f, b1 = 2.0f * v1 - 1.0f;
        const auto corner = [&](float u, float v, float a, float b) {
            batch.push_back({u, v, sprite.colour,
                             {c.x + a * rx + b * ux, c.y + a * ry + b * uy, c.z + a * rz + b * uz}});
        };
        if (u0 == 0.0f && u1 == 1.0f && v0 == 0.0f && v1 == 1.0f) {
            // Uncut: the same corners as UpdateAndDraw's.
            batch.push_back({0.0f, 0.0f, sprite.colour, {c.x - rx - ux, c.y - ry - uy, c.z - rz - uz}});
            batch.push_back({1.0f, 0.0f, sprite.colour, {c.x + rx - ux, c.y + ry - uy, c.z + rz - uz}});
            batch.push_back({1.0f, 1.0f, sprite.colour, {c.x + rx + ux, c.y + ry + uy, c.z + rz + uz}});
            batch.push_back({0.0f, 1.0f, sprite.colour, {c.x - rx + ux, c.y - ry + uy, c.z - rz + uz}});
        } else {
            corner(u0, v0, a0, b0);
            corner(u1, v0, a1, b0);
            corner(u1, v1, a1, b1);
            corner(u0, v1, a0, b1);
        }
    }
}

void cParticleSystem::DrawVertices(const cParticleVertex* vertices, int count) const
{
    if (count <= 0)
        return;
    const bool textured = texture != -1;
    if (textured)
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    else
        glDisable(GL_TEXTURE_2D);
    DrawParticleVertices(textured ? GL_QUADS : GL_POINTS, vertices, count);
    if (!textured)
        glEnable(GL_TEXTURE_2D);
}

void DrawParticleVertices(unsigned mode, const cParticleVertex* vertices, int count)
{
    if (count <= 0)
        return;
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(cParticleVertex), &vertices->s);
    glColorPointer(4, GL_FLOAT, sizeof(cParticleVertex), &vertices->colour);
    glVertexPointer(3, GL_FLOAT, sizeof(cParticleVertex), &vertices->position);
    glDrawArrays(static_cast<GLenum>(mode), 0, count);
    glPopClientAttrib();
}
