// SPDX-License-Identifier: GPL-3.0-or-later
// Text drawn in the 3D scene from one picture of 16 x 16 glyph cells, one
// display list per cell. Cell c = column + 16 x row, row 0 at the top of the
// picture. Glyph set 0 holds the characters 32-127 in cells 0-95, glyph set 1
// the same characters in cells 128-223.
//
// Each glyph is a unit quad from x = 0 to 1 and y = -0.5 to 0.5 in the plane
// z = 0, followed by a move of 0.625 along x; text is placed, sized and turned
// with the model-view matrix. The lists serve callers that place single
// glyphs; Print draws the same quads for a whole line in one batch, which the
// renderer handles far faster than a list call per glyph. Print sets no
// colour, blending or culling: the screens draw text with additive blending
// so the black around the glyphs adds nothing. Where that holds, Print cuts
// each quad to the part of its cell that may show light, which gives the
// same pixels for far fewer of the renderer's fragments.
#pragma once
#include <GL/gl.h>

#include <array>
#include <vector>

#include "GlObjects.h"

class cFont {
public:
    // With a file name, loads it (Load); with none the font stays empty.
    explicit cFont(const char* fileName = "", bool mipmap = false);
    // Frees what exists: an empty font frees nothing.
    ~cFont();
    cFont(const cFont&) = delete;
    cFont& operator=(const cFont&) = delete;

    // Makes the texture (LoadTexture, not clamped) and the 256 glyph lists.
    // A missing picture still gives the lists; the glyphs are then plain quads.
    void Load(const char* fileName, bool mipmap = false);

    // Draws UTF-8 text with glyph set 0 or 1 (any other set draws nothing),
    // starting at the origin or, centred, centred on it; the line's middle is
    // at y = 0. A character the font lacks (a control character, a byte that
    // is not UTF-8, a letter outside FontCells.h) is drawn as a space: a
    // blank advance of 0.625. The model-view matrix is the same afterwards.
    void Print(const char* text, unsigned char glyphSet, bool centred) const;

    // Deletes the glyph lists and the texture, those that exist.
    void Free();

    // The move along x after each glyph, in glyph heights.
    static constexpr double kAdvance = 0.625;

    // The glyph picture was loaded: without it the glyphs are plain quads.
    bool HasPicture() const { return texture.Valid(); }

    cTexture texture;     // the glyph picture; none while empty or missing
    GLuint listBase = 0;  // the first of the 256 glyph lists; 0 while empty

private:
    // Reads the picture back and finds, for each cell, the part that may show
    // light at each mip level (see windows).
    void MeasureCells();

    // windows[k * 256 + cell]: the part of the cell (left, right, bottom, top
    // as fractions of the cell, bottom 0 at the cell's lower edge) outside
    // which every read of mip levels 0 to k is black. Empty (left >= right)
    // for a cell black at all those levels. No windows: nothing is cut.
    std::vector<std::array<float, 4>> windows;
    int texelsPerCell = 0; // across one cell at level 0
    bool mipmapped = false;
};
