// SPDX-License-Identifier: GPL-3.0-or-later
// The playing screen's mouse: a click on a tile in line with the active
// piece pushes it that way (it slides by the rules, as the arrow key would),
// a click on the other piece switches to it, the wheel steps through the
// cameras. Each ends in the keys' own handlers, so keys and mouse behave
// alike.
#include "Game.h"

#include <GL/freeglut.h>

#include <cmath>

#include "Keys.h"
#include "View.h"

namespace {

struct cBoardTile {
    int column, row;
    bool operator==(const cBoardTile&) const = default;
};

cBoardTile TileOf(cVec2 position)
{
    return {static_cast<int>(std::lround(position.x)), static_cast<int>(std::lround(position.y))};
}

// The tile under the pixel at the height y above the floor, if the ray
// meets that height on the board.
bool TileAt(const cRay& ray, double y, cBoardTile& tile)
{
    double hit[3];
    if (!RayMeetsPlane(ray, 1, y, hit))
        return false;
    tile = {static_cast<int>(std::floor(hit[0])), static_cast<int>(std::floor(hit[2]))};
    return tile.column >= 0 && tile.column < kBoardColumns && tile.row >= 0 && tile.row < kBoardRows;
}

} // namespace

void cGame::Mouse(const cClick& click)
{
    if (click.button == cClick::Button::WheelUp || click.button == cClick::Button::WheelDown) {
        const int step = click.button == cClick::Button::WheelUp ? 1 : 6;
        Keyboard(static_cast<unsigned char>('1' + (camera.mode - 1 + step) % 7), 0, 0);
        return;
    }
    if (click.button != cClick::Button::Left)
        return;
    const double eye[3] = {camera.eye[0], camera.eye[1], camera.eye[2]};
    const double center[3] = {camera.center[0], camera.center[1], camera.center[2]};
    const cRay ray = PixelRay(click.x, click.y, click.width, click.height, eye, center);

    const cBoardTile active = TileOf(ActivePosition());
    const cBoardTile other = TileOf(model.ballActive ? cratePos : ballPos);
    // What the player sees under the pointer, from the top down: a piece
    // (its top, its middle or its foot), a wall's top, else the floor.
    auto meets = [&](double y, cBoardTile piece) {
        cBoardTile hit{};
        return TileAt(ray, y, hit) && hit == piece;
    };
    if (meets(1.0, other) || meets(0.5, other) || meets(0.0, other)) {
        Keyboard(keys::Enter, 0, 0);
        return;
    }
    if (meets(1.0, active) || meets(0.5, active))
        return;
    cBoardTile tile{};
    const bool onWall = TileAt(ray, 1.0, tile) && model.board[tile.column + kBoardColumns * tile.row] == 'W';
    if ((!onWall && !TileAt(ray, 0.0, tile)) || tile == active)
        return;
    if (tile.row == active.row)
        SpecialKey(tile.column < active.column ? GLUT_KEY_LEFT : GLUT_KEY_RIGHT, 0, 0);
    else if (tile.column == active.column)
        SpecialKey(tile.row < active.row ? GLUT_KEY_UP : GLUT_KEY_DOWN, 0, 0);
}
