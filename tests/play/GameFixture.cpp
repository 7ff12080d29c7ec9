#include "GameFixture.h"

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>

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

void GameTest::Frame(cGame& game, std::uint32_t ms)
{
    ClockAdvance(ms);
    game.Draw();
}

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

