// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu: quarter turns of the prism by the clock (also where a signed
// clock value would overflow), the face that ends up in front, the keys that
// are ignored during a turn, Escape, and the explosions' places.
#include <GL/freeglut.h>

#include <set>

#include "Clock.h"
#include "Menu.h"
#include "ParticleManager.h"
#include "ScreenFixture.h"

namespace {

// The colour of each entry's face, in entry order.
const int kFaceColours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};

// Runs the prism menu on a frozen clock. Each face has a plain colour of its own, so the entry in
// front can be read from the centre of the view as well as from the choice field.
class MenuTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped())
            return;
        // The four face pictures must keep the colours and the order of kFaceColours, or the
        // front-face check looks for the wrong entry.
        WritePicture("Partie.jpg", 255, 0, 0);
        WritePicture("Options.jpg", 0, 255, 0);
        WritePicture("Aide.jpg", 0, 0, 255);
        WritePicture("Quitter.jpg", 255, 255, 0);
        WritePicture("Mousse.jpg", 0, 0, 0);
        WriteSound("cloak.wav");
        WriteSound("pop.wav");
    }

    void FrameAt(cMenu& menu, std::uint32_t clock)
    {
        ClockFreeze(clock);
        menu.Draw();
    }

    // The face in front shows its colour in the middle of the view.
    static void ExpectFrontFace(int entry)
    {
        // Any two face colours differ by 255 in at least one channel, so a tolerance of 40 still
        // tells the faces apart.
        std::vector<int> pixel = Centre();
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pixel[c], kFaceColours[entry][c], 40) << "channel " << c << " of entry " << entry;
    }

    // This sound goes with the start of a turn, the other with Escape's jump to the quit entry.
    static int Cloaks() { return AudioLog::Count(AudioOp::Play, "./Wavs/cloak.wav"); }
    static int Pops() { return AudioLog::Count(AudioOp::Play, "./Wavs/pop.wav"); }
};

// Clock values at which a turn starts: an ordinary one, one just below 2^31
// (where a signed start would turn negative) and one just below the wrap.
class MenuClockTest : public MenuTest, public testing::WithParamInterface<std::uint32_t> {};

} // namespace

TEST_P(MenuClockTest, FourRightTurnsComeBackToPlayAndOneLeftTurnReachesQuit)
{
    std::uint32_t clock = GetParam();
    ClockFreeze(clock);
    cMenu menu(device, 1.0f);
    FrameAt(menu, clock);
    ExpectFrontFace(0);
    for (int turn = 1; turn <= 4; ++turn) {
        menu.SpecialKey(GLUT_KEY_RIGHT, 0, 0);
        FrameAt(menu, clock + 1000);
        // The choice changes only when the turn ends, so at 1000 ms it is still the previous
        // entry: (1 + 3) % 4 is 0 during the first turn.
        EXPECT_EQ(menu.choice, (turn + 3) % 4) << "still turning after 1000 ms";
        // A turn ends in the first frame later than 1000 ms. The clock stays frozen there, so the
        // next key starts its turn from this same value.
        clock += 1001;
        FrameAt(menu, clock);
        EXPECT_EQ(menu.choice, turn % 4);
        ExpectFrontFace(turn % 4);
    }
    EXPECT_EQ(Cloaks(), 4);

    menu.SpecialKey(GLUT_KEY_LEFT, 0, 0);
    FrameAt(menu, clock + 500);
    EXPECT_EQ(menu.choice, 0);
    FrameAt(menu, clock + 1001);
    // Left from entry 0 wraps to the last entry, 3.
    EXPECT_EQ(menu.choice, 3);
    ExpectFrontFace(3);
}

TEST_P(MenuClockTest, TurnsAtConstantSpeedAndEndsWithoutAJump)
{
    const std::uint32_t start = GetParam();
    ClockFreeze(start);
    struct Case {
        int key;
        std::uint32_t after;
        float angle;
    };
    // Forward from entry 0 goes toward -90 degrees, backward toward +90 (which
    // is entry 3 at -270); the angle at the end equals the resting angle.
    const Case cases[] = {{GLUT_KEY_RIGHT, 250, -22.5f}, {GLUT_KEY_RIGHT, 500, -45.0f}, {GLUT_KEY_RIGHT, 1000, -90.0f},
                          {GLUT_KEY_RIGHT, 1001, -90.0f}, {GLUT_KEY_LEFT, 500, 45.0f}, {GLUT_KEY_LEFT, 1000, 90.0f},
                          {GLUT_KEY_LEFT, 1001, -270.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.key == GLUT_KEY_RIGHT ? "right" : "left") << " +" << c.after);
        // Every case needs its own menu and the clock set back, since the turn starts at the
        // clock's value when the key is pressed.
        ClockFreeze(start);
        cMenu menu(device, 1.0f);
        menu.SpecialKey(c.key, 0, 0);
        // The angle is asked for a given time without drawing a frame, so it must be right past
        // the end of a turn that no frame has closed yet.
        EXPECT_FLOAT_EQ(menu.TurnAngle(start + c.after), c.angle);
    }
}

INSTANTIATE_TEST_SUITE_P(Clocks, MenuClockTest, testing::Values(1000000u, 0x7FFFFE00u, 0xFFFFFE00u));

TEST_F(MenuTest, ALateFrameEndsTheTurnWithOneStepOnly)
{
    cMenu menu(device, 1.0f);
    menu.SpecialKey(GLUT_KEY_RIGHT, 0, 0);
    // The frame comes after two and a half turn lengths, yet the time left over must not carry
    // into a further turn.
    FrameAt(menu, kStartClock + 2500);
    EXPECT_EQ(menu.choice, 1);
    FrameAt(menu, kStartClock + 5000);
    EXPECT_EQ(menu.choice, 1);
}

TEST_F(MenuTest, IgnoresArrowsEnterAndSpaceWhileTurning)
{
    cMenu menu(device, 1.0f);
    menu.SpecialKey(GLUT_KEY_RIGHT, 0, 0);
    FrameAt(menu, kStartClock + 300);
    menu.SpecialKey(GLUT_KEY_LEFT, 0, 0);
    menu.SpecialKey(GLUT_KEY_RIGHT, 0, 0);
    menu.Keyboard(13, 0, 0);
    menu.Keyboard(32, 0, 0);
    EXPECT_FALSE(menu.finished);
    FrameAt(menu, kStartClock + 1001);
    EXPECT_EQ(menu.choice, 1);
    // A turn queued during the first one would have started by 1001 ms and be over 1001 ms later,
    // which would show as choice 2.
    FrameAt(menu, kStartClock + 2002);
    EXPECT_EQ(menu.choice, 1) << "no second turn was queued";
    EXPECT_EQ(Cloaks(), 1);
    menu.Keyboard(32, 0, 0);
    EXPECT_TRUE(menu.finished);
    EXPECT_EQ(menu.choice, 1);
}

TEST_F(MenuTest, IgnoresUpDownAndOtherKeys)
{
    cMenu menu(device, 1.0f);
    for (int key : {GLUT_KEY_UP, GLUT_KEY_DOWN, GLUT_KEY_F1, GLUT_KEY_HOME})
        menu.SpecialKey(key, 0, 0);
    for (unsigned char key : std::initializer_list<unsigned char>{'a', 'q', 'x', 8, 9})
        menu.Keyboard(key, 0, 0);
    // 1500 ms is longer than a turn, so a turn started by one of these keys would have changed the
    // choice by now.
    FrameAt(menu, kStartClock + 1500);
    EXPECT_EQ(menu.choice, 0);
    EXPECT_FALSE(menu.finished);
    EXPECT_EQ(Cloaks() + Pops(), 0);
}

TEST_F(MenuTest, EscapeDropsTheTurnAndShowsTheQuitFace)
{
    cMenu menu(device, 1.0f);
    menu.SpecialKey(GLUT_KEY_RIGHT, 0, 0);
    FrameAt(menu, kStartClock + 400);
    menu.Keyboard(27, 0, 0);
    EXPECT_EQ(Pops(), 1);
    EXPECT_EQ(menu.choice, 3);
    // One millisecond after Escape the quit face is already in front: the jump is not animated.
    FrameAt(menu, kStartClock + 401);
    ExpectFrontFace(3);
    // The dropped turn would have ended after 1000 ms and set the choice to 1.
    FrameAt(menu, kStartClock + 3000);
    EXPECT_EQ(menu.choice, 3) << "the dropped turn does not end later";

    menu.Keyboard(27, 0, 0);
    EXPECT_EQ(Pops(), 1) << "Escape at rest on quit plays nothing";
    menu.Keyboard(13, 0, 0);
    EXPECT_TRUE(menu.finished);
    EXPECT_EQ(menu.choice, 3);
}

TEST_F(MenuTest, SetsOffExplosionsAtThreePlaces)
{
    // Written before the menu is built, because the explosion must already exist when the
    // constructor returns.
    folder.Write("Ini/Menu.ini", Effect("Explosion"));
    cMenu menu(device, 1.0f);
    ASSERT_NE(menu.explosion, nullptr);
    std::set<float> places;
    for (std::uint32_t ms = 100; ms <= 6000; ms += 100) {
        // Taken before the frame, because the draw itself places the explosion and starts it
        // again. A new place is read only from frames that found it at rest.
        const bool wasActive = menu.explosion->IsActive();
        FrameAt(menu, kStartClock + ms);
        if (!wasActive) {
            EXPECT_TRUE(menu.explosion->IsActive());
            places.insert(menu.explosion->pos.x);
        }
    }
    // The positions are compared exactly, without a tolerance. The 60 frames must be enough for
    // each of the three places to come up, and no other place may appear.
    EXPECT_EQ(places, (std::set<float>{-0.9f, 0.0f, 0.9f}));
}
