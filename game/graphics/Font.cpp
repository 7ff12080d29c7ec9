// SPDX-License-Identifier: GPL-3.0-or-later
#include "Font.h"

#include <algorithm>
#include <cmath>

#include "FontCells.h"
#include "Texture.h"

namespace {
constexpr int kCells = 256;
constexpr float kCell = 0.0625f; // one cell of the 16 x 16 grid in texture coordinates

// True when a black texel drawn now changes no pixel: texturing on with a
// mode that keeps black black, blending that adds light (source alpha, one)
// or darkens by the source colour (zero, one minus source colour), nothing
// that adds colour after texturing (fog, secondary colour), no depth or
// stencil written, and drawing for real (not feedback or selection, which
// report the squares themselves).
bool BlackChangesNothing()
{
    if (!glIsEnabled(GL_TEXTURE_2D) || !glIsEnabled(GL_BLEND) || glIsEnabled(GL_FOG) ||
        glIsEnabled(GL_COLOR_SUM) || glIsEnabled(GL_COLOR_LOGIC_OP) || glIsEnabled(GL_STENCIL_TEST))
        return false;
    GLint mode = GL_RENDER, source = 0, destination = 0, equation = GL_FUNC_ADD, environment = GL_MODULATE;
    GLboolean depthWrites = GL_TRUE;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    glGetIntegerv(GL_BLEND_EQUATION, &equation);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    const bool adds = source == GL_SRC_ALPHA && destination == GL_ONE;
    const bool darkens = source == GL_ZERO && destination == GL_ONE_MINUS_SRC_COLOR;
    const bool keepsBlack = environment == GL_MODULATE || environment == GL_REPLACE || environment == GL_DECAL;
    return mode == GL_RENDER && equation == GL_FUNC_ADD && (adds || darkens) && keepsBlack &&
           (!depthWrites || !glIsEnabled(GL_DEPTH_TEST));
}

// The mip level window serving a line: the smallest k whose windows hold
// every level the renderer may read, or -1 when that cannot be told. The
// renderer picks its level from the texels a pixel step covers; that is at
// most the texels of a cell over the smallest stretch of the screen mapping
// (the smaller singular value of its Jacobian), taken at the corners of the
// line's box, with a level of margin for rounding and for the stretch
// between the corners.
int WindowLevel(float left, float right, int texelsPerCell, int levels)
{
    GLfloat m[16], p[16];
    GLint viewport[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    glGetIntegerv(GL_VIEWPORT, viewport);
    double c[16]; // projection x model-view, column-major
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += static_cast<double>(p[k * 4 + row]) * m[col * 4 + k];
            c[col * 4 + row] = sum;
        }
    const double hw = 0.5 * viewport[2], hh = 0.5 * viewport[3];
    double rho = 0.0;
    for (const float x : {left, right})
        for (const float y : {-0.5f, 0.5f}) {
            const double cx = c[0] * x + c[4] * y + c[12];
            const double cy = c[1] * x + c[5] * y + c[13];
            const double w = c[3] * x + c[7] * y + c[15];
            if (!(w > 1e-9))
                return -1;
            const double w2 = w * w;
            const double a = hw * (c[0] * w - cx * c[3]) / w2, b = hw * (c[4] * w - cx * c[7]) / w2;
            const double d = hh * (c[1] * w - cy * c[3]) / w2, e = hh * (c[5] * w - cy * c[7]) / w2;
            const double t = a * a + b * b + d * d + e * e;
            const double det = a * e - b * d;
            const double smallest = 0.5 * (t - std::sqrt(std::max(0.0, t * t - 4.0 * det * det)));
            if (!(smallest > 1e-12))
                return -1;
            rho = std::max(rho, texelsPerCell / std::sqrt(smallest));
        }
    double limit = 0.5;
    for (int k = 0; k < levels; ++k, limit *= 2.0)
        if (rho <= limit)
            return k;
    return -1;
}
} // namespace

cFont::cFont(const char* fileName, bool mipmap)
{
    if (fileName && *fileName)
        Load(fileName, mipmap);
}

cFont::~cFont() { Free(); }

void cFont::Load(const char* fileName, bool mipmap)
{
    texture.Reset(LoadTexture(fileName, mipmap, false));
    listBase = glGenLists(kCells);
    texture.Bind();
    for (int i = 0; i < kCells; ++i) {
        float s = static_cast<float>(i % 16) * kCell;
        float t = 1.0f - static_cast<float>(i / 16) * kCell;
        float s2 = s + kCell;
        float t2 = t - kCell;
        glNewList(listBase + i, GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(s, t2);
        glVertex2f(0.0f, -0.5f);
        glTexCoord2f(s2, t2);
        glVertex2f(1.0f, -0.5f);
        glTexCoord2f(s2, t);
        glVertex2f(1.0f, 0.5f);
        glTexCoord2f(s, t);
        glVertex2f(0.0f, 0.5f);
        glEnd();
        glTranslated(kAdvance, 0.0, 0.0);
        glEndList();
    }
    MeasureCells();
}

void cFont::MeasureCells()
{
    windows.clear();
    texelsPerCell = 0;
    if (!HasPicture())
        return;
    GLint minFilter = GL_NEAREST_MIPMAP_LINEAR, wrapS = GL_REPEAT, wrapT = GL_REPEAT, baseLevel = 0,
          maxLevel = 1000;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, &baseLevel);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    // Only a repeated picture is cut: the reads just outside a cell then
    // come from its neighbours, which are looked at below.
    if (wrapS != GL_REPEAT || wrapT != GL_REPEAT || baseLevel != 0)
        return;
    mipmapped = minFilter != GL_NEAREST && minFilter != GL_LINEAR;

    std::vector<unsigned char> texels;
    // Unioned over the levels so far: window k holds levels 0 to k.
    std::vector<std::array<float, 4>> seen(kCells, std::array<float, 4>{1.0f, 0.0f, 1.0f, 0.0f});
    for (int level = 0;; ++level) {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        // Cells of fewer than 4 texels leave nothing worth cutting.
        if (w != h || w % 16 != 0 || w / 16 < 4)
            break;
        const int n = w, cell = w / 16;
        if (level == 0)
            texelsPerCell = cell;
        texels.resize(static_cast<std::size_t>(n) * n * 3);
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        glPopClientAttrib();
        // Each cell's lit bounds in its own texels (x right, y up from the
        // cell's lower edge). Texel rows run from the bottom of the picture;
        // cell row 0 is the top. The ring of texels around a cell counts
        // too, at -1 and cell: a linear read near the cell's edge mixes them
        // in (the picture repeats, so the ring wraps at the picture's edges).
        std::array<std::array<int, 4>, kCells> bounds;
        bounds.fill({cell + 1, -2, cell + 1, -2});
        const auto mark = [&](int column, int rowUp, int x, int y) {
            column = (column + 16) % 16, rowUp = (rowUp + 16) % 16;
            std::array<int, 4>& b = bounds[static_cast<std::size_t>(column + 16 * (15 - rowUp))];
            b[0] = std::min(b[0], x), b[1] = std::max(b[1], x);
            b[2] = std::min(b[2], y), b[3] = std::max(b[3], y);
        };
        for (int y = 0; y < n; ++y) {
            const unsigned char* row = &texels[static_cast<std::size_t>(y) * n * 3];
            const int rowUp = y / cell, ly = y % cell;
            for (int x = 0; x < n; ++x) {
                const unsigned char* t = row + x * 3;
                if ((t[0] | t[1] | t[2]) == 0)
                    continue;
                const int column = x / cell, lx = x % cell;
                for (int dy = -1; dy <= 1; ++dy) {
                    // dy = 1: the texel in the ring below the cell above.
                    if ((dy == 1 && ly != cell - 1) || (dy == -1 && ly != 0))
                        continue;
                    for (int dx = -1; dx <= 1; ++dx) {
                        if ((dx == 1 && lx != cell - 1) || (dx == -1 && lx != 0))
                            continue;
                        mark(column + dx, rowUp + dy, lx - dx * cell, ly - dy * cell);
                    }
                }
            }
        }
        for (int i = 0; i < kCells; ++i) {
            const int x0 = bounds[i][0], x1 = bounds[i][1], y0 = bounds[i][2], y1 = bounds[i][3];
            if (x1 < -1)
                continue;
            // A linear read at u mixes the texels next to u * n - 0.5, so
            // one black texel beyond the lit ones is kept on each side.
            const float size = static_cast<float>(cell);
            std::array<float, 4>& s = seen[i];
            s[0] = std::min(s[0], std::max(0.0f, static_cast<float>(x0 - 1) / size));
            s[1] = std::max(s[1], std::min(1.0f, static_cast<float>(x1 + 2) / size));
            s[2] = std::min(s[2], std::max(0.0f, static_cast<float>(y0 - 1) / size));
            s[3] = std::max(s[3], std::min(1.0f, static_cast<float>(y1 + 2) / size));
        }
        windows.insert(windows.end(), seen.begin(), seen.end());
        if (!mipmapped || level >= maxLevel)
            break;
    }
}

void cFont::Print(const char* text, unsigned char glyphSet, bool centred) const
{
    if (listBase == 0 || glyphSet > 1 || text == nullptr)
        return;
    // Text is UTF-8: one glyph per character.
    const std::size_t length = GlyphCount(text);
    texture.Bind();
    // The whole line goes out as one batch of quads, each glyph placed where
    // its list would have put it after the advances of the glyphs before it.
    // Calling one list per glyph made the renderer start a new draw for every
    // character, which cost more than the text's pixels. Multiples of 0.625
    // are exact in float, so the quads land where the lists put them.
    float x = centred ? static_cast<float>(-0.5 * kAdvance * static_cast<double>(length)) : 0.0f;
    const int first = glyphSet * 128;
    // Where the black around the glyphs changes nothing, each square is cut
    // to the part of its cell that may show light at the mip levels the
    // renderer may read for this line: the same pixels for far fewer of the
    // renderer's fragments. A glyph black there (a space) is left out.
    const int levels = static_cast<int>(windows.size()) / kCells;
    int level = -1;
    if (levels > 0 && length > 0 && BlackChangesNothing()) {
        const float right = x + static_cast<float>(kAdvance * static_cast<double>(length - 1)) + 1.0f;
        level = mipmapped ? WindowLevel(x, right, texelsPerCell, levels) : 0;
    }
    const std::array<float, 4>* window = level >= 0 ? &windows[static_cast<std::size_t>(level) * kCells] : nullptr;
    glBegin(GL_QUADS);
    for (const char* p = text; *p != '\0'; x += static_cast<float>(kAdvance)) {
        // A character the font lacks is a space.
        const int cell = first + GlyphOf(NextCharacter(p));
        const float s = static_cast<float>(cell % 16) * kCell;
        const float t = 1.0f - static_cast<float>(cell / 16) * kCell;
        if (window) {
            const std::array<float, 4>& part = window[cell];
            if (part[0] >= part[1] || part[2] >= part[3])
                continue;
            if (part[0] > 0.0f || part[1] < 1.0f || part[2] > 0.0f || part[3] < 1.0f) {
                const float bottom = t - kCell;
                glTexCoord2f(s + part[0] * kCell, bottom + part[2] * kCell);
                glVertex2f(x + part[0], -0.5f + part[2]);
                glTexCoord2f(s + part[1] * kCell, bottom + part[2] * kCell);
                glVertex2f(x + part[1], -0.5f + part[2]);
                glTexCoord2f(s + part[1] * kCell, bottom + part[3] * kCell);
                glVertex2f(x + part[1], -0.5f + part[3]);
                glTexCoord2f(s + part[0] * kCell, bottom + part[3] * kCell);
                glVertex2f(x + part[0], -0.5f + part[3]);
                continue;
            }
        }
        glTexCoord2f(s, t - kCell);
        glVertex2f(x, -0.5f);
        glTexCoord2f(s + kCell, t - kCell);
        glVertex2f(x + 1.0f, -0.5f);
        glTexCoord2f(s + kCell, t);
        glVertex2f(x + 1.0f, 0.5f);
        glTexCoord2f(s, t);
        glVertex2f(x, 0.5f);
    }
    glEnd();
}

void cFont::Free()
{
    if (listBase != 0 && glIsList(listBase))
        glDeleteLists(listBase, kCells);
    texture.Reset();
    listBase = 0;
    windows.clear();
    texelsPerCell = 0;
}
