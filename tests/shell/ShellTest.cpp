// SPDX-License-Identifier: GPL-3.0-or-later
// StartUp and the GLUT callbacks, driven directly as GLUT would call them.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <thread>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "Intro.h"
#include "Menu.h"
#include "ShellFixture.h"
#include "TempGameFolder.h"
#include "View.h"

namespace {

// A screen that records what reaches it and finishes on request.
class ProbeStage : public cStage {
public:
    // Takes the process-wide device and settings, so the fixture's SetUp must have run before a
    // probe is made.
    ProbeStage() : cStage(audioDevice, settings->GetSoundVolume()) {}
    void Draw() override
    {
        ++draws;
        if (finishInDraw)
            finished = true;
    }
    void Keyboard(unsigned char key, int x, int y) override
    {
        log.push_back("key " + std::to_string(key) + " " + std::to_string(x) + " " + std::to_string(y));
        if (key == 27)
            finished = true;
    }
    void SpecialKey(int key, int x, int y) override
    {
        log.push_back("special " + std::to_string(key) + " " + std::to_string(x) + " " + std::to_string(y));
        if (key == GLUT_KEY_F1)
            finished = true;
    }

    void Mouse(const cClick& click) override
    {
        log.push_back("mouse " + std::to_string(static_cast<int>(click.button)) + " " + std::to_string(click.x) + " " +
                      std::to_string(click.y) + " " + std::to_string(click.width) + "x" + std::to_string(click.height));
    }

    // Static, because the switch destroys the probe and the tests still read the record
    // afterwards; ShellTest::SetUp empties it between tests.
    static inline std::vector<std::string> log;
    static inline int draws = 0;
    bool finishInDraw = false;
};

class ShellTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ProbeStage::log.clear();
        ProbeStage::draws = 0;
    }
};

} // namespace

TEST_F(ShellTest, StartUpSetsTheStateEveryScreenReliesOn)
{
    // StartUp makes these itself.
    popSound = nullptr;
    audioDevice = nullptr;
    delete settings;
    settings = nullptr;
    folder.Write("Ini/Options.ini", "[Music]\nVolume=6\n[Sound]\nVolume=4\n");
    AudioLog::Start();
    StartUp();

    for (GLenum on : {GL_POINT_SMOOTH, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH, GL_TEXTURE_2D, GL_CULL_FACE, GL_DEPTH_TEST})
        EXPECT_TRUE(glIsEnabled(on)) << std::hex << on;
    for (GLenum off : {GL_BLEND, GL_LIGHTING})
        EXPECT_FALSE(glIsEnabled(off)) << std::hex << off;
    GLfloat size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 4.0f);
    glGetFloatv(GL_LINE_WIDTH, &size);
    EXPECT_EQ(size, 2.0f);
    auto integer = [](GLenum name) {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    };
    EXPECT_EQ(integer(GL_SHADE_MODEL), GL_SMOOTH);
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_EQ(integer(GL_PERSPECTIVE_CORRECTION_HINT), GL_NICEST);
    // The blend function is set in advance although blending itself is off: additive, weighted by
    // the source's alpha.
    EXPECT_EQ(integer(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE);
    EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_BACK);
    EXPECT_EQ(integer(GL_FRONT_FACE), GL_CCW);

    ASSERT_TRUE(audioDevice);
    ASSERT_NE(settings, nullptr);
    // Stored volumes count in tenths: Music 6 becomes 0.6, Sound 4 becomes 0.4. The two differ, so
    // a mix-up would show.
    EXPECT_FLOAT_EQ(settings->GetMusicVolume(), 0.6f);
    ASSERT_TRUE(popSound);
    EXPECT_FLOAT_EQ(popSound->getVolume(), 0.4f);
    EXPECT_FALSE(popSound->isPlaying());
    ASSERT_NE(currentStage, nullptr);
    EXPECT_EQ(typeid(*currentStage), typeid(cIntro));
    ASSERT_TRUE(music);
    EXPECT_EQ(music->fileName(), "./Music/intro.it");
    EXPECT_FLOAT_EQ(music->getVolume(), 0.6f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->getRepeat());
    // The switch sound is opened before the intro, the intro music after it.
    std::vector<std::string> opened;
    for (const AudioEvent& e : AudioLog::Events())
        if (e.op == AudioOp::Open)
            opened.push_back(e.file);
    ASSERT_GE(opened.size(), 2u);
    EXPECT_EQ(opened.front(), "./Wavs/pop.wav");
    EXPECT_EQ(opened.back(), "./Music/intro.it");
}

TEST_F(ShellTest, StartUpWithMusicAtZeroOpensTheIntroMusicWithoutStartingIt)
{
    popSound = nullptr;
    audioDevice = nullptr;
    delete settings;
    folder.Write("Ini/Options.ini", "[Music]\nVolume=0\n");
    StartUp();
    ASSERT_TRUE(music);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(ShellTest, StartUpWithoutASoundDeviceRunsSilent)
{
    popSound = nullptr;
    audioDevice = nullptr;
    delete settings;
    // SDL finds no driver of this name, so the device cannot be opened. The device, sound and
    // music handles stay null, and the intro and the switch to the menu must work with that.
    setenv("SDL_AUDIODRIVER", "calbra-no-such-driver", 1);
    StartUp();
    EXPECT_FALSE(audioDevice);
    EXPECT_FALSE(popSound);
    EXPECT_FALSE(music);
    ASSERT_NE(currentStage, nullptr);
    currentStage->Keyboard(27, 0, 0);
    SwitchStage();
    EXPECT_EQ(typeid(*currentStage), typeid(cMenu));
}

// The picture follows the window, of any shape: the viewport is the whole
// window, the projection keeps the picture's proportions (a window narrower
// than 4:3 keeps a 4:3 window's width in sight), and a window of no height
// still gives a usable projection.
TEST_F(ShellTest, ReshapeFollowsTheWindowAndKeepsThePicturesShape)
{
    struct Case {
        int width, height;
        int viewWidth, viewHeight;
        double fieldOfView;
    };
    const Case cases[] = {
        {640, 480, 640, 480, 45.0},
        {1280, 480, 1280, 480, 45.0},
        {1920, 1080, 1920, 1080, 45.0},
        {480, 480, 480, 480, 57.82},  // 2 atan(tan 22.5 x 4/3)
        {300, 600, 300, 600, 95.69},
        {123, 0, 123, 1, 45.0},
        {0, 0, 1, 1, 57.82},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        OnReshape(c.width, c.height);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[0], 0);
        EXPECT_EQ(viewport[1], 0);
        EXPECT_EQ(viewport[2], c.viewWidth);
        EXPECT_EQ(viewport[3], c.viewHeight);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_PROJECTION) << "the projection stays the current matrix";
        EXPECT_NEAR(FieldOfView(c.viewWidth, c.viewHeight), c.fieldOfView, 0.01);

        GLfloat projection[16], expected[16], modelview[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        glLoadIdentity();
        gluPerspective(c.fieldOfView, static_cast<float>(c.viewWidth) / c.viewHeight, 0.95, 1000.0);
        glGetFloatv(GL_PROJECTION_MATRIX, expected);
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(projection[i], expected[i], 1e-3) << i;
            EXPECT_EQ(modelview[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
        }
    }
}

TEST_F(ShellTest, KeysReachTheScreenBeforeTheSwitchAndTheNextScreenExistsAtOnce)
{
    // currentStage owns the probe: once a switch has run, the local pointer dangles and is not to
    // be used.
    auto* probe = new ProbeStage;
    currentStage = probe;
    OnKeyboard('a', 3, 4);
    OnSpecial(GLUT_KEY_LEFT, 5, 6);
    EXPECT_EQ(currentStage, probe);
    // 'a' is character 97 and GLUT_KEY_LEFT is 100; the coordinates arrive unchanged and in the
    // order of the calls.
    EXPECT_EQ(ProbeStage::log, (std::vector<std::string>{"key 97 3 4", "special 100 5 6"}));
    EXPECT_EQ(ProbeStage::draws, 0) << "a key draws nothing";

    AudioLog::Start();
    OnKeyboard(27, 0, 0);
    ASSERT_NE(currentStage, nullptr);
    EXPECT_EQ(typeid(*currentStage), typeid(cMenu)) << "the switch ran right after the key";
    EXPECT_EQ(AudioLog::Count(AudioOp::Play, "./Wavs/pop.wav"), 1);

    // Assigning over currentStage would leak the menu that the first switch made.
    delete currentStage;
    currentStage = probe = new ProbeStage;
    OnSpecial(GLUT_KEY_F1, 0, 0);
    EXPECT_EQ(typeid(*currentStage), typeid(cMenu));
}

TEST_F(ShellTest, AScreenThatFinishesWhileDrawingIsShownOnceThenReplaced)
{
    auto* probe = new ProbeStage;
    currentStage = probe;
    OnDisplay();
    OnDisplay();
    EXPECT_EQ(ProbeStage::draws, 2);
    EXPECT_EQ(currentStage, probe);
    // The flag is read inside Draw, so the next OnDisplay draws the frame, finds the probe
    // finished and then replaces it: three draws in all.
    probe->finishInDraw = true;
    OnDisplay();
    EXPECT_EQ(ProbeStage::draws, 3) << "the finishing frame is drawn";
    ASSERT_NE(currentStage, nullptr);
    EXPECT_EQ(typeid(*currentStage), typeid(cMenu));
}

TEST_F(ShellTest, QuitDestroysTheScreenAndEndsWithCodeZero)
{
    // Quit ends the process, so it runs in a child. The threadsafe style starts the test program
    // again for it instead of merely forking, which matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Marked : ProbeStage {
        // EXPECT_EXIT matches what the child writes to stderr, so this line is the proof that the
        // screen was deleted.
        ~Marked() override { std::fputs("screen destroyed\n", stderr); }
    };
    EXPECT_EXIT(
        {
            currentStage = new Marked;
            Quit();
        },
        ::testing::ExitedWithCode(0), "screen destroyed");
}

#ifdef CALBRA_OWN_MANUAL
// The home page is the manual beside the running game, as the file:// address
// of the file itself (links followed), written so that blanks and accents
// reach the browser; without it, the installed copy.
TEST(HomePage, IsTheManualBesideTheGameAsAFileAddress)
{
    TempGameFolder folder;
    // HomePage depends on the working directory, which belongs to the whole process; it is put
    // back at the end for later tests.
    const std::filesystem::path before = std::filesystem::current_path();
    EXPECT_EQ(HomePage(), std::string(kHomePage)) << "no manual beside the game";

    const std::filesystem::path game = std::filesystem::path(folder.Path()) / "My games \xC3\xA9t\xC3\xA9";
    std::filesystem::create_directories(game / "doc");
    folder.Write("My games \xC3\xA9t\xC3\xA9/doc/manual.html", "<html></html>\n");
    // The manual beside the game is a link here, so the expected address names its target,
    // doc/manual.html.
    std::filesystem::create_symlink(game / "doc/manual.html", game / "manual.html");
    std::filesystem::current_path(game);
    // canonical() also resolves links in the path of the temporary folder itself, which could
    // otherwise make the comparison fail on some systems.
    const std::string real = std::filesystem::canonical(game).string();
    std::string encoded;
    // unsigned char keeps bytes above 127 in the range isalnum accepts and prints them as two hex
    // digits: 0xC3 becomes %C3, a blank %20. Letters, digits and / - . _ ~ stay as they are.
    for (unsigned char c : real) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        encoded += std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~' ? std::string(1, c)
                                                                                                  : std::string(hex);
    }
    EXPECT_EQ(HomePage(), "file://" + encoded + "/doc/manual.html");
    // A literal check beside the computed one, so a mistake in the loop above cannot hide the same
    // mistake in HomePage.
    EXPECT_NE(HomePage().find("My%20games%20%C3%A9t%C3%A9/doc/manual.html"), std::string::npos) << HomePage();
    std::filesystem::current_path(before);
}
#endif

// GLUT's loop draws back to back while the window shows; unmapped (as a
// minimised window is) the shell takes its idle callback away, so that the
// loop sleeps, and mapped again it draws on. GLUT's own loop cannot be left
// and entered again in one process, so the test runs its steps: events,
// then a frame when the shell has its idle callback in.
TEST_F(ShellTest, NoFrameIsDrawnWhileTheWindowIsUnmapped)
{
    auto* probe = new ProbeStage;
    currentStage = probe;
    glutDisplayFunc(OnDisplay);
    glutWindowStatusFunc(OnWindowStatus);
    // Runs steps until done() or for at most milliseconds.
    auto runUntil = [](int milliseconds, auto done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end && !done()) {
            glutMainLoopEvent();
            if (!WindowHidden())
                OnDisplay();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    auto never = [] { return false; };
    runUntil(5000, [] { return ProbeStage::draws >= 5; });
    EXPECT_GE(ProbeStage::draws, 5) << "drawn while shown";
    glutHideWindow();
    runUntil(5000, [] { return WindowHidden(); });
    ASSERT_TRUE(WindowHidden()) << "the unmapping was not noticed";
    const int settled = ProbeStage::draws;
    runUntil(500, never);
    EXPECT_EQ(ProbeStage::draws, settled) << "frames drawn while unmapped";
    const int hidden = ProbeStage::draws;
    glutShowWindow();
    runUntil(5000, [&] { return ProbeStage::draws >= hidden + 5; });
    glutDisplayFunc([] {});
    EXPECT_FALSE(WindowHidden()) << "the window never came back";
    EXPECT_GE(ProbeStage::draws, hidden + 5) << "no frames once mapped again";
}

// Presses of the mouse reach the screen with the place and the window's
// size, releases do not; the digit row of an AZERTY
// keyboard reaches the screen as digits.
TEST_F(ShellTest, MousePressesAndLayoutDigitsReachTheScreen)
{
    currentStage = new ProbeStage;
    OnMouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 10, 20);
    OnMouse(GLUT_LEFT_BUTTON, GLUT_UP, 10, 20);
    OnMouse(GLUT_RIGHT_BUTTON, GLUT_DOWN, 1, 2);
    OnMouse(3, GLUT_DOWN, 5, 5);
    OnMouse(4, GLUT_DOWN, 6, 6);
    OnKeyboard('&', 0, 0);
    OnKeyboard(0xE9, 0, 0);
    OnKeyboard('a', 0, 0);
    const std::string size = std::to_string(glutGet(GLUT_WINDOW_WIDTH)) + "x" + std::to_string(glutGet(GLUT_WINDOW_HEIGHT));
    EXPECT_EQ(ProbeStage::log, (std::vector<std::string>{"mouse 0 10 20 " + size, "mouse 2 1 2 " + size,
                                                         "mouse 3 5 5 " + size, "mouse 4 6 6 " + size, "key 49 0 0",
                                                         "key 50 0 0", "key 97 0 0"}));
}
