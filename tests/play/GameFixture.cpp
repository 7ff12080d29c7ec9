// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameFixture.h"

#include "KeptLevel.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "Clock.h"
#include "GlTestContext.h"
#include "Shell.h"
#include "TestImages.h"
#include "TestSounds.h"

void GameTest::SetUp()
{
    GameWorldTest::SetUp();
    for (const char* name : {"ball.wav", "cube.wav", "Calbra.wav", "change.wav", "applaus.wav"})
        folder.Write(std::string("Wavs/") + name, MakeWav(40, 440.0, 0.06));
    FreezeClock(kStartClock);
}

// Levels are joined with nothing between them, so each string must already be a complete level and
// its place in the vector sets its order in the file.
void GameTest::WriteSet(const std::string& name, const std::vector<std::string>& levels) const
{
    std::string bytes;
    for (const std::string& level : levels)
        bytes += level;
    folder.Write("Levels/" + name + ".niv", bytes);
}

std::unique_ptr<cGame> GameTest::Start(const std::string& set, int level)
{
    return std::make_unique<cGame>(set, level, device, 1.0f);
}

// The wait comes before the clock moves, so a slow solver costs no game time. After 2000 naps of 5
// ms it gives up silently and the frame is drawn anyway.
void GameTest::Frame(cGame& game, std::uint32_t ms)
{
    // The solver's word on the position at rest comes as if at once, so
    // that what a frame shows (the dead-end line, a hint) does not depend
    // on how fast the worker ran.
    for (int i = 0; i < 2000 && game.session.VerdictPending(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ClockAdvance(ms);
    game.Draw();
}

// Draws nothing if no piece is moving, and returns without complaint if one still is after 500
// frames (7.5 s of game time at 15 ms).
void GameTest::Settle(cGame& game, std::uint32_t ms)
{
    for (int i = 0; i < 500 && game.moving; ++i)
        Frame(game, ms);
}

void GameTest::Push(cGame& game, int key, std::uint32_t ms)
{
    game.SpecialKey(key, 0, 0);
    Settle(game, ms);
}

// Uses the projection and viewport current at the call, so a frame's own must still be set. The
// caller's modelview matrix is restored, but the matrix mode stays GL_MODELVIEW. As in OpenGL, y
// counts from the bottom.
std::array<int, 2> OnScreen(const cCamera& camera, double x, double y, double z)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    camera.LookAt();
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glPopMatrix();
    GLdouble wx = 0, wy = 0, wz = 0;
    gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz);
    return {static_cast<int>(std::lround(wx)), static_cast<int>(std::lround(wy))};
}

std::vector<int> PixelOf(const cCamera& camera, double x, double y, double z)
{
    const auto p = OnScreen(camera, x, y, z);
    std::vector<unsigned char> rgb = GlTestContext::Pixel(p[0], p[1]);
    return {rgb[0], rgb[1], rgb[2]};
}

std::vector<long> BlockLight(const std::vector<unsigned char>& rgb, int width, int height)
{
    constexpr int kBlock = 8;
    // Pixels beyond the last whole block are ignored: a width of 100 gives 12 columns, and the
    // last 4 pixels of each row count nowhere.
    const int columns = width / kBlock, rows = height / kBlock;
    std::vector<long> blocks(static_cast<std::size_t>(columns) * rows, 0);
    for (int y = 0; y < rows * kBlock; ++y)
        for (int x = 0; x < columns * kBlock; ++x) {
            const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            blocks[static_cast<std::size_t>(y / kBlock) * columns + x / kBlock] += p[0] + p[1] + p[2];
        }
    return blocks;
}

// Not symmetric: {100, 300} against {150, 300} gives 50 / 400 = 0.125, the other way round 50 /
// 450 = 0.11. b needs at least as many blocks as a.
double LightError(const std::vector<long>& a, const std::vector<long>& b)
{
    double difference = 0, total = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        difference += std::abs(a[i] - b[i]);
        total += a[i];
    }
    // An all-black a counts as fully wrong, even against a black b, so an empty reference cannot
    // pass a test.
    return total > 0 ? difference / total : 1.0;
}

bool GameTest::WaitForBestSearch(const cGame& game)
{
    for (int i = 0; i < 2000 && !game.session.BestSearchDone(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return game.session.BestSearchDone();
}

std::unique_ptr<cGame> GameTest::StartAfresh(const std::string& set)
{
    ClockFreeze(kStartClock);
    // The new context has none of the old one's state, so the switches and the viewport are set
    // again before the screen is built.
    GlTestContext::Reset();
    SetScreenGlState();
    OnReshape(GlTestContext::Width(), GlTestContext::Height());
    // A run before this one left its level in progress, which would come
    // back: this run begins at the level's start.
    ResetKeptLevels();
    auto game = Start(set);
    EXPECT_TRUE(WaitForBestSearch(*game));
    return game;
}
