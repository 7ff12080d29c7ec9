// SPDX-License-Identifier: GPL-3.0-or-later
#include "GlowField.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "Texture.h"

cGlowField::cGlowField()
    : light(static_cast<std::size_t>(kPoints) * 3, 0.0f), places(static_cast<std::size_t>(kPoints) * 3),
      colours(static_cast<std::size_t>(kPoints) * 3, 0), corners(static_cast<std::size_t>(kColumns) * kRows * 4)
{
    // Point (i, j) lies at x = i / steps - 0.5, z = j / steps - 0.5: the
    // corner of the glow square of the tile in column 0, row 0 is point (0, 0).
    for (int j = 0; j <= kRows; ++j)
        for (int i = 0; i <= kColumns; ++i) {
            float* p = &places[(static_cast<std::size_t>(j) * (kColumns + 1) + i) * 3];
            p[0] = static_cast<float>(i) / kStepsPerTile - 0.5f;
            p[1] = kHeight;
            p[2] = static_cast<float>(j) / kStepsPerTile - 0.5f;
        }
    low[0] = low[1] = 1;
    high[0] = high[1] = 0;
}

bool cGlowField::Load(const char* picture)
{
    ready = false;
    const std::unique_ptr<cPicture> image(ReadJpeg(picture));
    if (!image || image->width <= 0 || image->height <= 0)
        return false;
    // Each point takes the picture's mean over a box half a cell wide around
    // it: what the renderer showed of the picture at about this resolution
    // (a smaller level of its mip-maps), without flattening the hot middle
    // more than the grid itself does. The picture's first row is the far
    // edge of the square (its smaller z), as the square was laid.
    const int w = image->width, h = image->height;
    for (int b = 0; b <= kSpan; ++b)
        for (int a = 0; a <= kSpan; ++a) {
            const float cx = static_cast<float>(a) / kSpan * w, cy = static_cast<float>(b) / kSpan * h;
            const float rx = 0.25f * w / kSpan, ry = 0.25f * h / kSpan;
            const int x0 = std::clamp(static_cast<int>(std::floor(cx - rx)), 0, w - 1);
            const int x1 = std::clamp(static_cast<int>(std::ceil(cx + rx)), x0 + 1, w);
            const int y0 = std::clamp(static_cast<int>(std::floor(cy - ry)), 0, h - 1);
            const int y1 = std::clamp(static_cast<int>(std::ceil(cy + ry)), y0 + 1, h);
            double sum[3] = {};
            int count = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x, ++count)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += image->pixels[static_cast<std::size_t>(y) * image->rowLength + x * 3 + c];
            for (int c = 0; c < 3; ++c)
                samples[b][a][c] = count > 0 ? static_cast<float>(sum[c] / count / 255.0) : 0.0f;
        }
    ready = true;
    return true;
}

void cGlowField::Add(int column, int row, const cColour& colour)
{
    if (!ready || column < 0 || column >= kBoardColumns || row < 0 || row >= kBoardRows)
        return;
    const float tint[3] = {colour.r * colour.a, colour.g * colour.a, colour.b * colour.a};
    const int i0 = column * kStepsPerTile, j0 = row * kStepsPerTile;
    for (int b = 0; b <= kSpan; ++b) {
        float* point = &light[(static_cast<std::size_t>(j0 + b) * (kColumns + 1) + i0) * 3];
        for (int a = 0; a <= kSpan; ++a, point += 3)
            for (int c = 0; c < 3; ++c)
                point[c] += samples[b][a][c] * tint[c];
    }
    if (low[0] > high[0]) {
        low[0] = i0, low[1] = j0, high[0] = i0 + kSpan, high[1] = j0 + kSpan;
    } else {
        low[0] = std::min(low[0], i0), low[1] = std::min(low[1], j0);
        high[0] = std::max(high[0], i0 + kSpan), high[1] = std::max(high[1], j0 + kSpan);
    }
}

void cGlowField::Draw()
{
    if (low[0] > high[0])
        return;
    // The touched points' colours, rounded as a picture's texels are; then
    // every cell with light at one of its corners at least.
    for (int j = low[1]; j <= high[1]; ++j)
        for (int i = low[0]; i <= high[0]; ++i) {
            const std::size_t k = (static_cast<std::size_t>(j) * (kColumns + 1) + i) * 3;
            for (int c = 0; c < 3; ++c) {
                const float v = std::clamp(light[k + c], 0.0f, 1.0f);
                colours[k + c] = static_cast<unsigned char>(std::lround(v * 255.0f));
                light[k + c] = 0.0f;
            }
        }
    const auto lit = [this](int i, int j) {
        const unsigned char* c = &colours[(static_cast<std::size_t>(j) * (kColumns + 1) + i) * 3];
        return (c[0] | c[1] | c[2]) != 0;
    };
    std::size_t count = 0;
    for (int j = low[1]; j < high[1]; ++j)
        for (int i = low[0]; i < high[0]; ++i) {
            if (!lit(i, j) && !lit(i + 1, j) && !lit(i, j + 1) && !lit(i + 1, j + 1))
                continue;
            const auto at = [](int x, int z) { return static_cast<unsigned short>(z * (kColumns + 1) + x); };
            // Counter-clockwise seen from above, as the floor's own squares.
            corners[count++] = at(i + 1, j);
            corners[count++] = at(i, j);
            corners[count++] = at(i, j + 1);
            corners[count++] = at(i + 1, j + 1);
        }
    low[0] = low[1] = 1;
    high[0] = high[1] = 0;
    if (count == 0)
        return;

    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST), textured = glIsEnabled(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_ONE, GL_ONE);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, places.data());
    glColorPointer(3, GL_UNSIGNED_BYTE, 0, colours.data());
    glDrawElements(GL_QUADS, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT, corners.data());
    glPopClientAttrib();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    if (textured)
        glEnable(GL_TEXTURE_2D);
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
}
