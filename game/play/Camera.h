// SPDX-License-Identifier: GPL-3.0-or-later
// The playing screen's camera: where the eye stands, the point it looks at,
// and the mode (keys "1" to "7") that decides which of their coordinates
// follow the active piece from frame to frame. Up is always +y.
//
// World coordinates: one tile is one unit, x along the columns, z along the
// rows (row 0 is the far edge), y upwards; the board spans x 0-16, z 0-12.
#pragma once
#include <cstdint>

#include "Level.h"

class cCamera {
public:
    // The camera of a new game: mode 1, above the near edge of the board.
    float eye[3] = {8.0f, 12.0f, 18.0f};
    float center[3] = {8.0f, 0.5f, 6.0f};
    std::uint8_t mode = 1;

    // Digit 1 to 7: selects that mode and writes its preset; the coordinates
    // a preset leaves alone keep their values and are moved by Follow. Any
    // other digit changes nothing and gives false.
    bool Preset(int digit);

    // Moves every coordinate that the mode follows towards its target for
    // the piece at p (x = column, y = row) by the fraction t of the way,
    // t = elapsed seconds, at most 1: a frame of a second or more lands on
    // the target.
    //   mode 1: eye.x -> 16 - p.x (the side opposite the piece), eye.z -> p.y + 12
    //   mode 2: center.x -> p.x, center.z -> p.y
    //   mode 3: eye.z -> p.y + 12
    //   modes 4 to 7: nothing
    void Follow(cVec2 p, std::uint32_t elapsedMilliseconds);

    // gluLookAt from eye to center with up +y, applied to the current matrix.
    void LookAt() const;
};
