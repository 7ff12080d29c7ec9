// SPDX-License-Identifier: GPL-3.0-or-later
// What the playing-screen tests share: a current OpenGL context with the
// state the game sets at start-up, a frozen clock, a temporary game folder
// with the screen's five sounds, an audio device (SDL's dummy driver) whose
// use is logged, boards written as text, and a way to drive frames.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Audio.h"
#include "BoardText.h" // levels in the tests are written as rows of text
#include "Game.h"
#include "GameWorldTest.h"
#include "TempGameFolder.h"

// The sounds of the playing screen, as the screen names them.
inline const std::string kBallSound = "./Wavs/ball.wav";
inline const std::string kCrateSound = "./Wavs/cube.wav";
inline const std::string kFlameSound = "./Wavs/Calbra.wav";
inline const std::string kChangeSound = "./Wavs/change.wav";
inline const std::string kApplauseSound = "./Wavs/applaus.wav";

// Where a world point lands in the window for the game's camera, rounded to
// the nearest pixel, and the colour of that pixel.
std::array<int, 2> OnScreen(const cCamera& camera, double x, double y, double z);
std::vector<int> PixelOf(const cCamera& camera, double x, double y, double z);

// The light of a picture (RGB rows as read back from the window) summed over
// blocks of 8 x 8 pixels: where the light falls, at a fraction of a tile.
std::vector<long> BlockLight(const std::vector<unsigned char>& rgb, int width, int height);
// How far b's light is from a's, as a share of a's light: the sum over the
// blocks of the differences, over the sum of a.
double LightError(const std::vector<long>& a, const std::vector<long>& b);

class GameTest : public GameWorldTest {
protected:
    static constexpr std::uint32_t kStartClock = 500000;

    void SetUp() override;

    // Writes Levels/<name>.niv with these levels in order.
    void WriteSet(const std::string& name, const std::vector<std::string>& levels) const;

    // The screen as the switcher builds it, with the sound volume 1.
    std::unique_ptr<cGame> Start(const std::string& set, int level = 0);

    // One frame that took ms milliseconds, once the solver has judged the
    // position at rest (for up to ten seconds).
    static void Frame(cGame& game, std::uint32_t ms);
    // Frames of ms milliseconds until the moving piece rests (at most 500).
    static void Settle(cGame& game, std::uint32_t ms = 15);
    // An arrow key (GLUT code), then frames until the piece rests.
    static void Push(cGame& game, int key, std::uint32_t ms = 15);
    // Waits (up to ten seconds) for the level's best-count search to end,
    // after which the corner shows its count for good: two runs compared
    // frame by frame must both wait, or one may show the count and the
    // other not. True when it ended.
    static bool WaitForBestSearch(const cGame& game);
    // The screen on a fresh context, with the clock frozen at kStartClock,
    // at the level's start (no level in progress kept) and once its search
    // has ended: two runs compared frame by frame begin alike.
    std::unique_ptr<cGame> StartAfresh(const std::string& set);
};
