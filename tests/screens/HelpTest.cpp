// The help page: the wave moves 9 steps per second and comes back to the
// same sheet after one period of 10 s, stays in range after any pause, and
// only Enter, space or Escape leave.
#include <GL/freeglut.h>

#include <cmath>

#include "Clock.h"
#include "GlTestContext.h"
#include "Help.h"
#include "ScreenFixture.h"

namespace {

// Draws the page at chosen clock values and compares whole views, so a test can check both the
// wave's phase and what it does to the picture.
class HelpTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped())
            return;
        // Stripes across x show every shift of the sheet's columns.
        folder.Write("textures/Texte.jpg", StripedJpeg(256, 256, 8));
        WritePicture("Mousse.jpg", 0, 0, 128);
    }

    // Draws at the given time and returns the bytes of the whole view. The view must be read
    // before the next draw replaces it.
    std::vector<unsigned char> FrameAt(cHelp& help, std::uint32_t clock)
    {
        ClockFreeze(clock);
        help.Draw();
        return GlTestContext::ReadPixels(0, 0, GlTestContext::Width(), GlTestContext::Height());
    }

    // Counts differing bytes, not pixels, so one pixel can count more than once. Differences up to
    // 8 are ignored. Both views must have the same size, since the second is indexed by the length
    // of the first.
    static int Differences(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
    {
        int count = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            count += std::abs(a[i] - b[i]) > 8;
        return count;
    }
};

} // namespace

TEST_F(HelpTest, MovesNineStepsPerSecondAndRepeatsEveryTenSeconds)
{
    cHelp help(device, 1.0f);
    const std::vector<unsigned char> start = FrameAt(help, kStartClock);
    EXPECT_EQ(help.phase, 0.0f);

    const std::vector<unsigned char> second = FrameAt(help, kStartClock + 1000);
    EXPECT_NEAR(help.phase, 9.0f, 1e-4f);
    EXPECT_GT(Differences(start, second), 1000) << "the wave has moved";

    // A frame 10 000 ms after the previous one: one whole period.
    const std::vector<unsigned char> period = FrameAt(help, kStartClock + 11000);
    // 9 steps plus 10 s x 9 steps is 99, and less the period of 90 steps that is 9 again.
    EXPECT_NEAR(help.phase, 9.0f, 1e-4f);
    EXPECT_EQ(Differences(second, period), 0) << "one period later the sheet looks as it did";

    FrameAt(help, kStartClock + 15000);
    // Another 4 s add 36 steps to the 9; the 5 s after that add 45 and reach 90, which folds back
    // to 0.
    EXPECT_NEAR(help.phase, 45.0f, 1e-4f);
    const std::vector<unsigned char> twice = FrameAt(help, kStartClock + 20000);
    EXPECT_NEAR(help.phase, 0.0f, 1e-4f);
    EXPECT_EQ(Differences(start, twice), 0);
}

TEST_F(HelpTest, KeepsThePhaseInRangeAfterAnyPause)
{
    cHelp help(device, 1.0f);
    // The pauses add up, each counted from the previous frame. 90000 ms is 810 steps, exactly nine
    // periods, so the phase must fold to 0 and not stay at 90. The last pause wraps the clock to
    // 16 ms before its previous value, which as an unsigned difference is still a long forward
    // pause.
    for (std::uint32_t pause : {90000u, 1234567u, 0x7FFFFFFFu, 0xFFFFFFF0u}) {
        const std::uint32_t now = timeGetTime() + pause;
        FrameAt(help, now);
        EXPECT_GE(help.phase, 0.0f) << pause;
        EXPECT_LT(help.phase, 90.0f) << pause;
    }
}

TEST_F(HelpTest, BuildsOnePeriodOfTheWave)
{
    cHelp help(device, 1.0f);
    // Entry i holds the sine of 4 x (i + 1) degrees, scaled by 0.1: entry 0 is at 4 degrees, entry
    // 22 at 92, and entry 89 closes the period at 360.
    EXPECT_FLOAT_EQ(help.waveTable[0], 0.1f * std::sin(4.0f * 3.14159265f / 180.0f));
    EXPECT_FLOAT_EQ(help.waveTable[22], 0.1f * std::sin(92.0f * 3.14159265f / 180.0f));
    EXPECT_NEAR(help.waveTable[89], 0.0f, 1e-7f);
}

TEST_F(HelpTest, LeavesOnlyOnEnterSpaceOrEscape)
{
    for (unsigned char key : std::initializer_list<unsigned char>{13, 27, 32}) {
        cHelp help(device, 1.0f);
        for (int special : {GLUT_KEY_LEFT, GLUT_KEY_RIGHT, GLUT_KEY_UP, GLUT_KEY_DOWN})
            help.SpecialKey(special, 0, 0);
        // 10 is the line feed; Enter arrives as 13, so 10 must not leave the page.
        for (unsigned char other : std::initializer_list<unsigned char>{'a', 'h', 8, 10})
            help.Keyboard(other, 0, 0);
        EXPECT_FALSE(help.finished);
        help.Keyboard(key, 0, 0);
        EXPECT_TRUE(help.finished);
    }
}
