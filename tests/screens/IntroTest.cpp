// SPDX-License-Identifier: GPL-3.0-or-later
// The intro: its timeline against the clock (pictures, gunshots, bursts,
// the title), the carry-over of late frames, and the keys that end it.
#include <GL/freeglut.h>

#include "Clock.h"
#include "Intro.h"
#include "ParticleManager.h"
#include "ScreenFixture.h"

namespace {

class IntroTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped())
            return;
        // Each picture in its own colour, so the centre pixel tells which one
        // shows and at what opacity (additive blending onto black).
        WritePicture("Quorin.jpg", 255, 0, 0);
        WritePicture("Presente.jpg", 0, 255, 0);
        WritePicture("Calbra.jpg", 0, 0, 255);
        WriteSound("44mag.wav");
        // "Intro" is a 20 ms burst; the title's effects run for ever.
        folder.Write("Ini/Intro.ini",
                     Effect("Intro") + Effect("Intro2", "duration=0\n") + Effect("Intro3", "duration=0\n"));
    }

    // Draws a frame at this many milliseconds after the intro's creation.
    void FrameAt(cIntro& intro, std::uint32_t sinceCreation)
    {
        ClockFreeze(kStartClock + sinceCreation);
        intro.Draw();
    }

    int Gunshots() { return AudioLog::Count(AudioOp::Play, "./Wavs/44mag.wav"); }

    static bool Running(const cIntro& intro, const char* effect)
    {
        cParticleSystem* found = intro.particles->Find(effect);
        return found && !found->stopped;
    }
};

} // namespace

TEST_F(IntroTest, RunsItsTimelineByTheClock)
{
    cIntro intro(device, 1.0f);
    struct Moment {
        std::uint32_t ms;
        int red, green, blue;
        int gunshots;
        bool intro2;
    };
    // A phase that ends in a frame carries its extra time into the next, so
    // the moments stay on the clock. The channel is 255 x the opacity.
    const Moment moments[] = {
        {450, 0, 0, 0, 0, false},     // black pause
        {550, 4, 0, 0, 1, false},     // gunshot and burst at 0.5 s, credit 50 ms in
        {2250, 128, 0, 0, 1, false},  // credit half shown
        {4000, 255, 0, 0, 1, false},  // credit fully shown at 4.0 s
        {4750, 128, 0, 0, 1, false},  // fading out
        {5500, 0, 0, 0, 1, false},    // credit gone at 5.5 s
        {5550, 0, 4, 0, 2, false},    // second gunshot, presentation 50 ms in
        {9000, 0, 255, 0, 2, false},  // presentation fully shown at 9.0 s
        {10500, 0, 0, 0, 2, false},   // presentation gone at 10.5 s
        {10550, 0, 0, 4, 2, true},    // title 50 ms in, Intro2 and Intro3, prompt
        {14100, 0, 0, 255, 2, true},  // title fully shown at 14.1 s
        {30000, 0, 0, 255, 2, true},  // and stays
    };
    // Frames every 250 ms, and two at each moment: the first may end a
    // phase (and keeps the last opacity), the second shows the moment.
    std::uint32_t ms = 0;
    for (const Moment& moment : moments) {
        for (; ms < moment.ms; ms += 250)
            FrameAt(intro, ms);
        ms = moment.ms;
        FrameAt(intro, ms);
        FrameAt(intro, ms);
        SCOPED_TRACE(testing::Message() << "at " << moment.ms << " ms");
        std::vector<int> pixel = Centre();
        EXPECT_NEAR(pixel[0], moment.red, 3);
        EXPECT_NEAR(pixel[1], moment.green, 3);
        EXPECT_NEAR(pixel[2], moment.blue, 3);
        EXPECT_EQ(Gunshots(), moment.gunshots);
        EXPECT_EQ(Running(intro, "Intro2"), moment.intro2);
        EXPECT_EQ(Running(intro, "Intro3"), moment.intro2);
        EXPECT_EQ(intro.showMessage, moment.intro2);
    }
    EXPECT_EQ(intro.phase, 4);
    EXPECT_FALSE(intro.finished);
}

TEST_F(IntroTest, ReadsItsEffectDefinitionsWhenBuilt)
{
    cIntro intro(device, 1.0f);
    for (const char* effect : {"Intro", "Intro2", "Intro3"})
        EXPECT_NE(intro.particles->Find(effect), nullptr) << effect << " before the first frame";
    // What the frames use is what the file held when the intro was made.
    folder.Write("Ini/Intro.ini", Effect("Other"));
    for (std::uint32_t ms : {0u, 100u, 501u})
        FrameAt(intro, ms);
    EXPECT_TRUE(Running(intro, "Intro"));
    EXPECT_EQ(intro.particles->Find("Other"), nullptr);
}

TEST_F(IntroTest, StartsTheIntroBurstWithEachGunshot)
{
    cIntro intro(device, 1.0f);
    FrameAt(intro, 501);
    EXPECT_TRUE(Running(intro, "Intro"));
    EXPECT_EQ(Gunshots(), 1);
    // The burst lasts 20 ms; it is started again with the second picture.
    FrameAt(intro, 600);
    FrameAt(intro, 700);
    EXPECT_FALSE(Running(intro, "Intro"));
    FrameAt(intro, 4001);
    FrameAt(intro, 5501);
    EXPECT_TRUE(Running(intro, "Intro"));
    EXPECT_EQ(Gunshots(), 2);
}

TEST_F(IntroTest, ShowsALateFrameAtTheOpacityOfItsTime)
{
    {
        cIntro intro(device, 1.0f);
        FrameAt(intro, 501); // phase 1 from 500 ms
        FrameAt(intro, 500 + 2000);
        EXPECT_NEAR(Centre()[0], 255 * 2000 / 3500, 3);
    }
    {
        ClockFreeze(kStartClock);
        cIntro intro(device, 1.0f);
        FrameAt(intro, 501);
        FrameAt(intro, 1000);
        // 4000 ms into phase 1: the fade-out begins and is 500 ms old; the
        // frame that changes the phase keeps the last opacity.
        FrameAt(intro, 500 + 4000);
        EXPECT_EQ(intro.phase, 2);
        EXPECT_NEAR(Centre()[0], 255 * 500 / 3500, 3);
        FrameAt(intro, 500 + 4000);
        EXPECT_NEAR(Centre()[0], 255 - 255 * 500 / 1500, 3);
    }
}

TEST_F(IntroTest, EndsOnlyOnEnterEscapeOrSpaceInAnyPhase)
{
    for (std::uint32_t ms : {0u, 300u, 2000u, 12000u, 20000u}) {
        for (unsigned char key : std::initializer_list<unsigned char>{13, 27, 32}) {
            SCOPED_TRACE(testing::Message() << "key " << int(key) << " at " << ms << " ms");
            ClockFreeze(kStartClock);
            cIntro intro(device, 1.0f);
            for (std::uint32_t t = 0; t <= ms; t += 2000)
                FrameAt(intro, t);
            for (unsigned char other : std::initializer_list<unsigned char>{'a', 'q', 'Y', 8, 9, 10, 127})
                intro.Keyboard(other, 0, 0);
            for (int special : {GLUT_KEY_LEFT, GLUT_KEY_RIGHT, GLUT_KEY_UP, GLUT_KEY_DOWN, GLUT_KEY_F1})
                intro.SpecialKey(special, 0, 0);
            EXPECT_FALSE(intro.finished);
            intro.Keyboard(key, 0, 0);
            EXPECT_TRUE(intro.finished);
        }
    }
}

TEST_F(IntroTest, RunsWithoutItsEffects)
{
    folder.Write("Ini/Intro.ini", "");
    cIntro intro(device, 1.0f);
    for (std::uint32_t ms = 0; ms <= 15000; ms += 500)
        FrameAt(intro, ms);
    EXPECT_EQ(intro.phase, 4);
    EXPECT_NEAR(Centre()[2], 255, 3);
}
