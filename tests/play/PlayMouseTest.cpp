// SPDX-License-Identifier: GPL-3.0-or-later
// The playing screen's mouse, as a table: a click on a tile in line with the
// active piece pushes it that way, on the other piece switches, elsewhere
// does nothing; seen from several cameras. The wheel steps the cameras.
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include "GameFixture.h"
#include "KeptLevel.h"

namespace {

// The click at the pixel where the game's camera shows (x, y, z).
cClick ClickOn(const cCamera& camera, double x, double y, double z)
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const auto p = OnScreen(camera, x, y, z);
    cClick click;
    click.x = p[0];
    click.y = viewport[3] - 1 - p[1];
    click.width = viewport[2];
    click.height = viewport[3];
    return click;
}

} // namespace

TEST_F(GameTest, AClickInLineWithTheActivePiecePushesItAndOneOnTheOtherPieceSwitches)
{
    WriteSet("Mouse", {BoardText({"...............F",
                                  "................",
                                  "................",
                                  "................",
                                  "................",
                                  ".B..........W...",
                                  "................",
                                  "................",
                                  ".C.............."})});
    struct Case {
        const char* where;
        double x, y, z; // the point clicked
        int dirX, dirY; // the push begun, 0 0 for none
        bool switched;
    };
    const Case cases[] = {
        {"a tile to the right", 8.5, 0.0, 5.5, 1, 0, false},
        {"the wall to the right, on top", 12.5, 1.0, 5.5, 1, 0, false},
        {"a tile above", 1.5, 0.0, 2.5, 0, -1, false},
        {"the tile to the left", 0.5, 0.0, 5.5, -1, 0, false},
        {"the tile below", 1.5, 0.0, 6.5, 0, 1, false},
        {"the crate's side", 1.5, 0.5, 8.95, 0, 0, true},
        {"the crate's top", 1.5, 1.0, 8.5, 0, 0, true},
        {"a tile not in line", 6.5, 0.0, 9.5, 0, 0, false},
        {"the ball itself", 1.5, 0.5, 5.5, 0, 0, false},
    };
    for (int cameraKey : {'1', '5', '7'}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.where) + ", camera " + static_cast<char>(cameraKey));
            // Each case from the level's start: the case before kept its level.
            ResetKeptLevels();
            auto game = Start("Mouse");
            game->Keyboard(static_cast<unsigned char>(cameraKey), 0, 0);
            Settle(*game, 1000); // the camera has reached its place
            game->Mouse(ClickOn(game->camera, c.x, c.y, c.z));
            EXPECT_EQ(game->moving, c.dirX != 0 || c.dirY != 0);
            if (game->moving) {
                EXPECT_EQ(game->dirX, c.dirX);
                EXPECT_EQ(game->dirY, c.dirY);
            }
            EXPECT_EQ(game->model.ballActive == 0, c.switched);
        }
    }

    // The pushed ball slides by the rules, to the wall, as the arrow key would.
    // (The screen opens on the camera chosen last, 7 above: camera 1 again.)
    folder.Write("Ini/Options.ini", "[Options]\nCamera=1\n");
    auto game = Start("Mouse");
    Settle(*game, 1000);
    game->Mouse(ClickOn(game->camera, 5.5, 0.0, 5.5));
    Settle(*game, 3000);
    EXPECT_FALSE(game->moving);
    EXPECT_EQ(game->ballPos.x, 11.0f);
    EXPECT_EQ(game->ballPos.y, 5.0f);
    EXPECT_EQ(game->session.MoveCount(), 1);

    // The right button does nothing; the wheel steps the camera both ways.
    cClick right = ClickOn(game->camera, 1.5, 0.0, 8.5);
    right.button = cClick::Button::Right;
    game->Mouse(right);
    EXPECT_TRUE(game->model.ballActive);
    cClick wheel;
    wheel.button = cClick::Button::WheelUp;
    game->Mouse(wheel);
    EXPECT_EQ(game->camera.mode, 2);
    wheel.button = cClick::Button::WheelDown;
    game->Mouse(wheel);
    game->Mouse(wheel);
    EXPECT_EQ(game->camera.mode, 7);
    game->Mouse(wheel);
    EXPECT_EQ(game->camera.mode, 6);
}
