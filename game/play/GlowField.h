// SPDX-License-Identifier: GPL-3.0-or-later
// The light that the burning flames cast on what lies around them, drawn as
// colours on the corners of a grid over the board rather than as one
// picture per flame.
//
// A flame's glow is its picture (a soft disc two tiles across, centred on the
// flame's tile) tinted by the flame's colour of the frame. The field samples
// that picture once, at the grid's points, and every frame adds each glow's
// samples to the points under it; the renderer then only blends colours that
// it interpolates between the points, which costs it about half of looking
// the picture up at every pixel on a board full of flames. What it pays for
// instead is per cell (the cells are many small triangles), so the grid has
// two cells a tile across: four cost the renderer nearly as much as the
// picture did, and the picture is a smooth blur that two show nearly as it
// is.
//
// The grid lies where the glows' squares always lay: a tenth of a tile over
// the floor, drawn without the depth test, so that the light falls on
// whatever the square covers on the screen (the floor, the walls and the
// pieces beside a flame, the slab's sides and the backdrop past the edges).
#pragma once
#include <array>
#include <vector>

#include "Level.h"
#include "ParticleSystem.h"

class cGlowField {
public:
    // Grid cells across one tile.
    static constexpr int kStepsPerTile = 2;
    // The height of the grid over the floor.
    static constexpr float kHeight = 0.1f;

    cGlowField();

    // Samples the glow's picture (a JPEG): false, and no glow drawn, when it
    // cannot be read.
    bool Load(const char* picture);
    bool Ready() const { return ready; }

    // Adds the glow of the flame on tile (column, row): the picture times
    // colour (red, green and blue, times its opacity), as the picture laid
    // over the floor with that colour and the blend source alpha, one adds.
    void Add(int column, int row, const cColour& colour);

    // Draws the glows added since the last Draw over what is on the screen,
    // adding their light, then empties the field. Needs the blend enabled
    // and the depth writes off (as the effects draw); leaves the blend
    // function source alpha, one (the effects'), and the depth test and 2D
    // textures as it found them.
    void Draw();

private:
    static constexpr int kColumns = (kBoardColumns + 1) * kStepsPerTile; // cells: the board and half a tile around
    static constexpr int kRows = (kBoardRows + 1) * kStepsPerTile;
    static constexpr int kPoints = (kColumns + 1) * (kRows + 1);
    static constexpr int kSpan = 2 * kStepsPerTile; // cells a glow spans each way

    bool ready = false;
    // The picture's red, green and blue at the points of a glow's square,
    // across (along x) then down (along z).
    std::array<std::array<std::array<float, 3>, kSpan + 1>, kSpan + 1> samples{};
    // The light at each grid point, and the part of the grid glows touched
    // since the last Draw (in points).
    std::vector<float> light;
    int low[2] = {}, high[2] = {};
    // What the renderer reads: the points' places (made once), their
    // colours and the corners of the cells that hold light.
    std::vector<float> places;
    std::vector<unsigned char> colours;
    std::vector<unsigned short> corners;
};
