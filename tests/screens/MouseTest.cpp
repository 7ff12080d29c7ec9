// SPDX-License-Identifier: GPL-3.0-or-later
// The front screens' mouse, as a table per screen: where the click lands in
// a window (found by projecting the thing drawn there through OpenGL's own
// perspective and camera, as the player sees it) and what the screen does.
// Each runs in a 4:3 window and in a wide one.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <functional>
#include <string>

#include "Backdrop.h"
#include "Clock.h"
#include "Congratulations.h"
#include "GameChoice.h"
#include "Help.h"
#include "Intro.h"
#include "Menu.h"
#include "Options.h"
#include "ScreenFixture.h"
#include "Settings.h"
#include "View.h"

namespace {

// Turns points of the drawn scene into mouse clicks, hands them to the front screens and checks
// how each one reacts. ClickAt projects a point with the perspective and camera for a given window
// size and packs the pixel, the button and that size into one cClick, so no real window of that
// size has to be open. The tests feed such clicks to Mouse and read the screen's fields straight
// afterwards. The level set test also moves the frozen clock and draws a frame first, because its
// steps end with time.
struct cWindowSize {
    int width, height;
};
// The same point of the scene lands on different pixels in the two shapes, so code that mixed up
// width and height, or took 4:3 for granted, would fail in the second one.
const cWindowSize kSizes[] = {{640, 480}, {1280, 600}};

// The click on the window of that size at the pixel where the front camera
// (at distance) shows the point (x, y, z), projected by GLU.
cClick ClickAt(cWindowSize size, double x, double y, double z, double distance = kFrontCameraDistance,
               cClick::Button button = cClick::Button::Left)
{
    GLdouble modelview[16], projection[16];
    // The matrix is built on a pushed copy, read back and popped, which leaves the projection of
    // whatever was drawn before as it was. The aspect ratio needs the cast: as integers 640 / 480
    // would give 1.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(FieldOfView(size.width, size.height), static_cast<double>(size.width) / size.height, 0.95, 1000.0);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glPopMatrix();
    // The camera goes through the same push, read and pop. The matrix mode is GL_MODELVIEW when
    // the function returns, whatever it was before.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    LookAtOrigin(distance);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glPopMatrix();
    // The viewport comes from size and is not asked of OpenGL, so the pixel belongs to the window
    // under test even when the real one has another size.
    const GLint viewport[4] = {0, 0, size.width, size.height};
    GLdouble wx = 0, wy = 0, wz = 0;
    gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz);
    cClick click;
    click.button = button;
    click.x = static_cast<int>(wx);
    // GLU counts wy from the bottom edge. In a 480 high window a wy of 100.7 is cut to 100 and
    // gives 479 - 100 = 379.
    click.y = size.height - 1 - static_cast<int>(wy); // from the top, as GLUT gives it
    click.width = size.width;
    click.height = size.height;
    return click;
}

class MouseTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be asked for again here
        // before files are written.
        if (IsSkipped())
            return;
        for (const char* name : {"affair.wav", "tut.wav", "cloak.wav", "pop.wav", "44mag.wav", "cannon.wav"})
            WriteSound(name);
    }
};

} // namespace

TEST_F(MouseTest, IntroHelpAndCongratulationsEndOnAClick)
{
    // Each screen lives in its own block and is destroyed before the next one is made. The intro
    // and the congratulations are clicked through a camera at distance 3, the help through the
    // default front camera.
    for (cWindowSize size : kSizes) {
        {
            cIntro intro(device, 1.0f);
            intro.Mouse(ClickAt(size, 0.0, 0.0, 0.0, 3.0, cClick::Button::WheelUp));
            EXPECT_FALSE(intro.finished) << "the wheel is no click";
            intro.Mouse(ClickAt(size, 0.9, -0.8, 0.0, 3.0));
            EXPECT_TRUE(intro.finished);
        }
        {
            cHelp help(device, 1.0f);
            help.Mouse(ClickAt(size, -1.0, 1.0, 0.0));
            EXPECT_TRUE(help.finished);
        }
        {
            cCongratulations congratulations(device, 1.0f);
            // The refused button comes first: once finished is set, a later click could no longer
            // show that the right button is ignored.
            congratulations.Mouse(ClickAt(size, 0.0, 0.0, 0.0, 3.0, cClick::Button::Right));
            EXPECT_FALSE(congratulations.finished);
            congratulations.Mouse(ClickAt(size, 0.0, 0.0, 0.0, 3.0));
            EXPECT_TRUE(congratulations.finished);
        }
    }
}

TEST_F(MouseTest, MenuChoosesTheFaceInFrontAndTurnsTowardsTheSideClicked)
{
    struct Case {
        const char* where;
        double x, y;
        int turn;      // the turn begun
        bool chosen;   // the entry in front chosen
    };
    // A turn and a choice exclude each other in this table: the front face gives turn 0 and
    // chosen, a side gives -1 or 1 and nothing chosen, and the space above or below gives neither.
    const Case cases[] = {
        {"the middle of the face", 0.0, 0.05, 0, true},
        {"the face's lower left", -0.5, -0.3, 0, true},
        {"the prism's left side", -1.1, 0.1, -1, false},
        {"the prism's right side", 1.1, 0.1, 1, false},
        {"far above the prism", 0.0, 1.6, 0, false},
        {"far below the prism", 0.0, -1.4, 0, false},
    };
    for (cWindowSize size : kSizes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.where) + " at " + std::to_string(size.width));
            cMenu menu(device, 1.0f);
            // The points lie in the plane z = 1, nearer to the camera than the origin. No frame is
            // drawn after the click, so a turn has only begun and Choice() still gives Play, even
            // for the clicks on the sides.
            menu.Mouse(ClickAt(size, c.x, c.y, 1.0));
            EXPECT_EQ(menu.turnDirection, c.turn);
            EXPECT_EQ(menu.finished, c.chosen);
            EXPECT_EQ(menu.Choice(), MenuChoice::Play);
        }
    }
    cMenu menu(device, 1.0f);
    // The pointer is on the front face, where a left click would choose the entry. The wheel turns
    // the prism all the same, so the button counts before the place.
    menu.Mouse(ClickAt(kSizes[0], 0.0, 0.0, 1.0, kFrontCameraDistance, cClick::Button::WheelDown));
    EXPECT_EQ(menu.turnDirection, -1) << "the wheel turns";
}

TEST_F(MouseTest, LevelSetChoiceStepsWithItsArrowsAndChoosesOnTheNameOrTheNumber)
{
    for (const char* name : {"A.niv", "B.niv"})
        WriteSet(name, 192 * 10);
    // With these entries the level chooser opens at index 2, which leaves room for a step either
    // way: 3 with the right arrow, 1 with the left.
    folder.Write("Ini/Niveaux.ini", "[A]\nMax=4\nNb=2\n[B]\nMax=4\nNb=2\n");
    struct Case {
        const char* where;
        double x, y;
        bool chooserOpen;    // the level chooser is open before the click
        std::string setName; // after the click and its step
        int levelIndex;
        bool finished;
    };
    // A levelIndex of -1 means that the level chooser is still closed. A click on the set's name
    // opens it and gives 2 without finishing. With two sets both arrows lead from A to B, the left
    // one by wrapping round.
    const Case cases[] = {
        {"the right arrow", 1.9, -0.7, false, "B", -1, false},
        {"the left arrow", -1.75, -0.65, false, "B", -1, false}, // wraps from A
        {"the set's name", 0.0, -0.5, false, "A", 2, false},
        {"the title", 0.0, 1.0, false, "A", -1, false},
        {"the chooser's right arrow", 0.9, -0.9, true, "A", 3, false},
        {"the chooser's left arrow", -0.85, -0.92, true, "A", 1, false},
        {"the level number", -0.1, -0.9, true, "A", 2, true},
        {"the chooser's heading", 0.0, 0.0, true, "A", 2, true},
        {"beside the chooser", 1.6, 0.8, true, "A", 2, false},
    };
    for (cWindowSize size : kSizes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.where) + " at " + std::to_string(size.width));
            // The case before left the clock 751 ms further on. Setting it back before the screen
            // is made gives every case the same start.
            ClockFreeze(kStartClock);
            cGameChoice choice(device, 1.0f);
            if (c.chooserOpen)
                choice.Keyboard(13, 0, 0);
            choice.Mouse(ClickAt(size, c.x, c.y, 0.0));
            // An arrow click only starts a step. The frame drawn 751 ms later completes it, and
            // only then do setName and levelIndex show the result.
            ClockFreeze(kStartClock + 751);
            choice.Draw();
            EXPECT_EQ(choice.setName, c.setName);
            EXPECT_EQ(choice.levelIndex, c.levelIndex);
            EXPECT_EQ(choice.finished, c.finished);
            // In the table a screen finishes only by choosing a level, so the two flags agree. The
            // right click below is the other way out: finished without setChosen.
            EXPECT_EQ(choice.setChosen, c.finished);
        }
    }
    cGameChoice choice(device, 1.0f);
    choice.Mouse(ClickAt(kSizes[0], 0.0, 0.0, 0.0, kFrontCameraDistance, cClick::Button::Right));
    EXPECT_TRUE(choice.finished) << "the right button goes back";
    EXPECT_FALSE(choice.setChosen);
}

TEST_F(MouseTest, OptionsSelectEntriesSetTheVolumesAndAnswerTheQuestion)
{
    cSettings settings;
    struct Case {
        const char* where;
        double x, y;
        int entry;          // selected after the click
        int music, sound;   // the scales after the click (both start at 10)
        bool asking, finished;
    };
    // The screen opens on entry 0, so the music scale is drawn 1.5 times larger while the sound
    // scale has its plain size. A value v stands at x = v * 0.272 - 1.39, times 1.5 when selected:
    // music 3 is at -0.861 and sound 7 at 0.514.
    const Case cases[] = {
        {"\"Sound volume\"", 0.2, 0.5, 1, 10, 10, false, false},
        {"the music scale's 3", 3 * 0.272 * 1.5 - 1.39 * 1.5, 1.2, 0, 3, 10, false, false},
        {"the sound scale's 0", -1.39, 0.2, 1, 10, 0, false, false},
        {"the sound scale's 7", 7 * 0.272 - 1.39, 0.22, 1, 10, 7, false, false},
        {"\"Reset the levels\"", -0.3, -1.0, 2, 10, 10, true, false},
        {"\"Back to main menu\"", 0.4, -1.6, 3, 10, 10, false, true},
        {"between the entries", 0.0, -0.7, 0, 10, 10, false, false},
        {"beside an entry", 1.8, 0.5, 0, 10, 10, false, false},
    };
    for (cWindowSize size : kSizes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.where) + " at " + std::to_string(size.width));
            // The settings object is shared by all the cases, so both levels go back to 10 before
            // each screen reads them.
            settings.SetMusicVolume(10);
            settings.SetSoundVolume(10);
            // The screen gets no music stream here, yet a click on the music scale still has to
            // move it.
            cOptions options(device, &settings, nullptr, 1.0f);
            options.Mouse(ClickAt(size, c.x, c.y, 0.0));
            EXPECT_EQ(options.entry, c.entry);
            EXPECT_EQ(options.musicTenths, c.music);
            EXPECT_EQ(options.soundTenths, c.sound);
            EXPECT_EQ(options.askingReset, c.asking);
            EXPECT_EQ(options.finished, c.finished);
        }
    }

    // A click on the dead-end warning selects it and turns it over.
    {
        cOptions options(device, &settings, nullptr, 1.0f);
        const bool before = options.deadEndWarning;
        options.Mouse(ClickAt(kSizes[0], 0.5, -0.4, 0.0));
        EXPECT_EQ(options.entry, 4);
        EXPECT_EQ(options.deadEndWarning, !before);
    }

    // The question: "(Y)es" on the left of its line, "(N)o" on the right.
    folder.Write("Ini/Niveaux.ini", "[A]\nMax=4\nNb=2\n");
    cOptions options(device, &settings, nullptr, 1.0f);
    // While no question is shown, this height is the entry that asks it. Once askingReset is set,
    // the same line holds the two answers, so the meaning of a click depends on that flag.
    options.Mouse(ClickAt(kSizes[0], 0.0, -1.0, 0.0));
    ASSERT_TRUE(options.askingReset);
    options.Mouse(ClickAt(kSizes[0], 0.0, 1.5, 0.0));
    EXPECT_TRUE(options.askingReset) << "a click elsewhere answers nothing";
    options.Mouse(ClickAt(kSizes[0], 0.6, -1.0, 0.0));
    EXPECT_FALSE(options.askingReset);
    EXPECT_EQ(folder.Read("Ini/Niveaux.ini"), "[A]\nMax=4\nNb=2\n") << "no: the progress stays";
    // The same screen now gets clicks from the wide window. That works without a resize because
    // each click carries its own width and height. The first click asks again, the second answers
    // yes.
    options.Mouse(ClickAt(kSizes[1], -0.4, -1.0, 0.0));
    options.Mouse(ClickAt(kSizes[1], -0.6, -1.0, 0.0));
    EXPECT_FALSE(options.askingReset);
    EXPECT_NE(folder.Read("Ini/Niveaux.ini"), "[A]\nMax=4\nNb=2\n") << "yes: the progress is reset";
}
