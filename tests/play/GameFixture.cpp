#include "GameFixture.h"

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>

#include "Clock.h"
#include "GlTestContext.h"
#include "Shell.h"
#include "TestImages.h"
#include "TestSounds.h"

namespace {

// One device for the whole test program: opening SDL's mixer each time is slow.
RefPtr<AudioDevice>& SharedDevice()
{
    static RefPtr<AudioDevice> shared = OpenDevice();
    return shared;
}

} // namespace

void GameTest::SetUp()
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!GlTestContext::Ensure(640, 480))
        GTEST_SKIP() << "no X display";
    GlTestContext::Reset();
    // The state StartUp sets once for every screen, and the projection.
    SetScreenGlState();
    OnReshape(GlTestContext::Width(), GlTestContext::Height());

    for (const char* name : {"ball.wav", "cube.wav", "Calbra.wav", "change.wav", "applaus.wav"})
        folder.Write(std::string("Wavs/") + name, MakeWav(40, 440.0, 0.06));
    ClockFreeze(kStartClock);
    device = SharedDevice();
    AudioLog::Start();
}

void GameTest::TearDown()
{
    AudioLog::Stop();
    ClockRelease();
    device = nullptr;
    GlTestContext::Reset();
}

void GameTest::WriteSet(const std::string& name, const std::vector<std::string>& levels) const
{
    std::string bytes;
    for (const std::string& level : levels)
        bytes += level;
    folder.Write("Levels/" + name + ".niv", bytes);
}

void GameTest::WritePicture(const std::string& name, unsigned char r, unsigned char g, unsigned char b) const
{
    folder.Write("textures/" + name, SolidJpeg(32, 32, r, g, b));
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

std::vector<int> GameTest::PixelAt(int x, int y)
{
    std::vector<unsigned char> rgb = GlTestContext::Pixel(x, y);
    return {rgb[0], rgb[1], rgb[2]};
}
