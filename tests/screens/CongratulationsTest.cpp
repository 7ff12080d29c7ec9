// SPDX-License-Identifier: GPL-3.0-or-later
// The congratulations: a cannon shot with every burst, the lighting and
// darkening toggles of each place, the blend function given back to the next
// screen, the picture's Latin-1 name, darkened places that come back, and
// Escape, Enter and Space as the ways out.
#include <GL/freeglut.h>

#include <cmath>
#include <map>
#include <vector>

#include "Clock.h"
#include "Congratulations.h"
#include "GlTestContext.h"
#include "ParticleManager.h"
#include "ScreenFixture.h"

namespace {

class CongratulationsTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped())
            return;
        WriteSound("cannon.wav");
        folder.Write("Ini/Congratulations.ini", Effect("Explosion"));
    }

    static int Shots() { return AudioLog::Count(AudioOp::Play, "./Wavs/cannon.wav"); }
};

int PlaceOf(float x) { return x > 0.5f ? 0 : x < -0.5f ? 2 : 1; }

} // namespace

TEST_F(CongratulationsTest, AlternatesLightingAndDarkeningAtEachPlace)
{
    cCongratulations screen(device, 1.0f);
    ASSERT_NE(screen.explosion, nullptr);
    EXPECT_EQ(Shots(), 1) << "the first shot sounds as the screen opens";
    EXPECT_TRUE(screen.explosion->IsActive());

    int toggles[3] = {0, 1, 0};
    std::map<int, int> lit, darkened;
    int bursts = 0;
    for (std::uint32_t ms = 100; ms <= 12000; ms += 100) {
        const bool wasActive = screen.explosion->IsActive();
        ClockFreeze(kStartClock + ms);
        screen.Draw();
        if (wasActive)
            continue;
        ++bursts;
        const int r = PlaceOf(screen.explosion->pos.x);
        toggles[r] ^= 1;
        SCOPED_TRACE(testing::Message() << "burst " << bursts << " at place " << r);
        if (toggles[r]) {
            ++lit[r];
            EXPECT_EQ(BlendSource(), GL_SRC_ALPHA);
            EXPECT_EQ(BlendDestination(), GL_ONE);
        } else {
            ++darkened[r];
            EXPECT_EQ(BlendSource(), GL_ZERO);
            EXPECT_EQ(BlendDestination(), GL_ONE_MINUS_SRC_COLOR);
        }
        EXPECT_EQ(Shots(), bursts + 1);
    }
    EXPECT_GT(bursts, 20);
    for (int r = 0; r < 3; ++r) {
        EXPECT_GT(lit[r], 0) << r;
        EXPECT_GT(darkened[r], 0) << r;
    }
    // Shots are never rewound: a shot that still sounds goes on.
    EXPECT_EQ(AudioLog::Count(AudioOp::Reset, "./Wavs/cannon.wav"), 0);
}

TEST_F(CongratulationsTest, GivesTheNextScreenTheAdditiveBlendFunction)
{
    {
        cCongratulations screen(device, 1.0f);
        // Run until a burst darkens.
        for (std::uint32_t ms = 100; ms <= 20000 && BlendDestination() != GL_ONE_MINUS_SRC_COLOR; ms += 100) {
            ClockFreeze(kStartClock + ms);
            screen.Draw();
        }
        ASSERT_EQ(BlendDestination(), GL_ONE_MINUS_SRC_COLOR);
    }
    EXPECT_EQ(BlendSource(), GL_SRC_ALPHA);
    EXPECT_EQ(BlendDestination(), GL_ONE);
}

TEST_F(CongratulationsTest, LeavesOnEscapeEnterAndSpaceOnly)
{
    for (unsigned char leave : {27, 13, 32}) {
        cCongratulations screen(device, 1.0f);
        for (unsigned char key : std::initializer_list<unsigned char>{'q', 'y', 8, 9})
            screen.Keyboard(key, 0, 0);
        for (int special : {GLUT_KEY_LEFT, GLUT_KEY_RIGHT, GLUT_KEY_UP, GLUT_KEY_DOWN})
            screen.SpecialKey(special, 0, 0);
        EXPECT_FALSE(screen.finished);
        screen.Keyboard(leave, 0, 0);
        EXPECT_TRUE(screen.finished) << int(leave);
    }
}

// Every burst darkens, over a grey window: a place a burst left a second
// ago is back near the grey it had, however many bursts went off there
// before (without the way back the places pile up into black blots).
TEST_F(CongratulationsTest, DarkenedPlacesComeBackInsteadOfPilingUpIntoBlots)
{
    folder.Write("Ini/Congratulations.ini",
                 Effect("Explosion", "pos.y=0\nduration=20\nlifeMin=300\nlifeMax=300\nstartSizeMin=0.25\n"
                                     "startSizeMax=0.25\nendSizeMin=0.25\nendSizeMax=0.25\n"
                                     "startColorMin.r=0.6\nstartColorMin.g=0.6\nstartColorMin.b=0.6\n"
                                     "startColorMax.r=0.6\nstartColorMax.g=0.6\nstartColorMax.b=0.6\n"
                                     "endColorMin.r=0.6\nendColorMin.g=0.6\nendColorMin.b=0.6\n"
                                     "endColorMax.r=0.6\nendColorMax.g=0.6\nendColorMax.b=0.6\n"));
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    const int w = GlTestContext::Width(), h = GlTestContext::Height();
    const double unit = h / 2 / (3.0 * std::tan(22.5 * 3.14159265358979 / 180.0));
    // The two places beside the picture (the middle one lies on it).
    const int places[2][2] = {{static_cast<int>(w / 2 + 0.9 * unit), h / 2}, {static_cast<int>(w / 2 - 0.9 * unit), h / 2}};
    const int background = PixelAt(places[0][0], places[0][1])[0];
    ASSERT_NEAR(background, 128, 3);

    cCongratulations screen(device, 1.0f);
    std::uint32_t lastBurst[3] = {0, 0, 0};
    int darkenedThere[3] = {0, 0, 0};
    int checked = 0;
    for (std::uint32_t ms = 16; ms <= 20000; ms += 16) {
        const bool wasActive = screen.explosion->IsActive();
        for (std::uint16_t& toggle : screen.blendToggles)
            toggle = 1; // the next burst flips it to 0: it darkens
        ClockFreeze(kStartClock + ms);
        screen.Draw();
        const int r = PlaceOf(screen.explosion->pos.x);
        if (!wasActive) {
            ASSERT_EQ(BlendDestination(), GL_ONE_MINUS_SRC_COLOR);
            ++darkenedThere[r];
        }
        lastBurst[r] = ms;
        for (int p : {0, 2}) {
            if (darkenedThere[p] < 2 || ms - lastBurst[p] < 1000)
                continue;
            ++checked;
            const int value = PixelAt(places[p / 2][0], places[p / 2][1])[0];
            ASSERT_GE(value, background * 6 / 10) << "place " << p << " after " << darkenedThere[p] << " bursts, "
                                                  << ms << " ms";
        }
    }
    EXPECT_GT(checked, 50);
    EXPECT_GT(darkenedThere[0], 3);
    EXPECT_GT(darkenedThere[2], 3);
}

TEST_F(CongratulationsTest, ShowsThePictureStoredUnderItsUtf8Name)
{
    folder.Write("textures/F\xC3\xA9licitations.jpg", SolidJpeg(64, 32, 0, 255, 0));
    folder.Write("Ini/Congratulations.ini", "");
    cCongratulations screen(device, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    for (std::uint32_t ms : {0u, 1800u, 3600u}) {
        ClockFreeze(kStartClock + ms);
        screen.Draw();
        std::vector<int> pixel = Centre();
        EXPECT_LT(pixel[0], 30);
        EXPECT_GT(pixel[1], 220);
    }
}

TEST_F(CongratulationsTest, OneLineUnderThePictureSaysThatEscapeContinues)
{
    // No bursts: only the picture and the line are drawn.
    folder.Write("Ini/Congratulations.ini", "");
    const int w = GlTestContext::Width(), h = GlTestContext::Height();
    // Without the font picture the line's glyphs are plain squares; with
    // it, dark cells leave the background as it was. A white picture shows
    // where the line lies.
    const double unit = h / 2 / (3.0 * std::tan(22.5 * 3.14159265358979 / 180.0)); // pixels per unit at 3 units
    // The middle column below the picture's reach (0.56 of a unit from the
    // middle at any angle).
    const int below = static_cast<int>(h / 2 - 0.6 * unit);
    const auto lineRow = [&] {
        std::vector<int> lit;
        for (int y = 0; y < below; ++y)
            lit.push_back(PixelAt(w / 2, y)[0] > 150 ? 1 : 0);
        return lit;
    };
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    WritePicture("Font.jpg", 255, 255, 255);
    {
        cCongratulations screen(device, 1.0f);
        screen.Draw();
    }
    const std::vector<int> lit = lineRow();
    // One line, one glyph high, lies there.
    int first = -1, last = -1;
    for (int y = 0; y < static_cast<int>(lit.size()); ++y)
        if (lit[y]) {
            if (first < 0)
                first = y;
            last = y;
        }
    ASSERT_GE(first, 0) << "nothing drawn under the picture";
    EXPECT_GT(first, 0) << "the line stays clear of the bottom edge";
    EXPECT_LT(last - first, 0.15 * unit);
}
