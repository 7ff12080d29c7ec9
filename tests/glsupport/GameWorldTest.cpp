// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameWorldTest.h"

#include <cstdlib>

#include "Clock.h"
#include "GlTestContext.h"
#include "Shell.h"
#include "TestImages.h"

namespace {

RefPtr<AudioDevice>& SharedDevice()
{
    // Opened on the first call only, which SetUp makes after it has chosen the dummy driver; the
    // static reference then keeps the device open between tests.
    static RefPtr<AudioDevice> shared = OpenDevice();
    return shared;
}

} // namespace

void GameWorldTest::SetUp()
{
    // Must come before the device is opened, because SDL picks its driver when audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!GlTestContext::Ensure(640, 480))
        GTEST_SKIP() << "no X display";
    GlTestContext::Reset();
    SetScreenGlState();
    OnReshape(GlTestContext::Width(), GlTestContext::Height());
    if (SharesAudioDevice())
        device = SharedDevice();
    AudioLog::Start();
}

void GameWorldTest::TearDown()
{
    // GoogleTest calls this even after SetUp skipped, so the steps here also run without a GL
    // context.
    AudioLog::Stop();
    ClockRelease();
    // Drops only this test's reference; a shared device stays open.
    device = nullptr;
    GlTestContext::Reset();
}

void GameWorldTest::FreezeClock(std::uint32_t start) { ClockFreeze(start); }

void GameWorldTest::WritePicture(const std::string& name, unsigned char r, unsigned char g, unsigned char b,
                                 int width, int height) const
{
    folder.Write("textures/" + name, SolidJpeg(width, height, r, g, b));
}

std::vector<int> GameWorldTest::PixelAt(int x, int y)
{
    std::vector<unsigned char> rgb = GlTestContext::Pixel(x, y);
    return {rgb[0], rgb[1], rgb[2]};
}
