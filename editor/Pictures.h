// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's pictures, painted by code so that every build draws the same
// pixels: the five 38 x 38 tile pictures, the button pictures and the
// application icon. They are plain images, so the icon maker can use them
// without a window system.
#pragma once
#include <QImage>

// Side of a tile picture in pixels, and of a board cell.
constexpr int TileSize = 38;

// The tile picture of a code: 'W' red brick wall, 'F' flame on stone floor,
// 'B' beach ball on stone floor, 'C' wooden crate, 'V' grey-blue stone floor.
// Any other code gives the "unknown" tile: a dark slab with a magenta
// question mark.
QImage TilePicture(char code);
QImage UnknownTilePicture();

enum class ButtonPicture {
    Play, Stop, New, Open, Save, SaveAs, Erase, Add, Suppr,
    Undo, Redo, Duplicate, Earlier, Later, GoTo, Check, Solve, More, Play3D, Generate
};

// A button picture of size x size pixels on a transparent background.
QImage ButtonImage(ButtonPicture which, int size);

// The application icon: a small editor window, a blue-grey board crossed by a
// winding brick wall with the palette column at its right. Drawn on a 32-pixel
// grid and scaled to size.
QImage AppIcon(int size);
