// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

#include "Congratulations.h"
#include "Controls.h"
#include "DesktopWindow.h"
#include "DisplayMode.h"
#include "Gamepad.h"
#include "View.h"
#include "Clock.h"
#include "Game.h"
#include "GameChoice.h"
#include "Help.h"
#include "Intro.h"
#include "Menu.h"
#include "Options.h"
#include "EndRequests.h"
#include "Files.h"
#include "Programs.h"
#include "Random.h"
#include "Keys.h"
#include "SetFile.h"
#include "Texture.h"

// Created in this order so that the exit processing releases them in the
// reverse one: the switch sound, the music, then the device they came from.
RefPtr<AudioDevice> audioDevice;
RefPtr<OutputStream> music;
RefPtr<OutputStream> popSound;

cStage* currentStage = nullptr;
cSettings* settings = nullptr;

void SetScreenGlState()
{
    glEnable(GL_POINT_SMOOTH);
    glPointSize(4.0f);
    glEnable(GL_LINE_SMOOTH);
    glLineWidth(2.0f);
    glEnable(GL_POLYGON_SMOOTH);
    glShadeModel(GL_SMOOTH);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE); // additive, wherever a screen enables blending
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
}

namespace {
// The audio device PrepareStartUp is opening, for StartUp to take.
std::future<RefPtr<AudioDevice>> preparedDevice;
} // namespace

namespace {

// How often a request to end from outside is looked for.
constexpr unsigned kEndWatchMs = 100;

void WatchEnd(int)
{
    if (EndRequested())
        EndGame(false);
    glutTimerFunc(kEndWatchMs, WatchEnd, 0);
}

} // namespace

void PrepareStartUp()
{
    preparedDevice = std::async(std::launch::async, [] { return OpenDevice(); });
    PrefetchTexture("textures/Font.jpg", true);
}

namespace {
// Set by StartPlaying: the copy of the played set in the Levels folder, and
// its name as the playing screen knows it. Empty in an ordinary game.
std::string playedCopy;
std::string playedSetName;
int playedLevel = 0;

// Ends a game started by StartPlaying. The playing screen is not destroyed:
// its destructor would record progress for the copy of the set. The process
// ends at once instead, with the copy removed.
[[noreturn]] void EndPlaying()
{
    glutCloseFunc(nullptr);
    if (glutGameModeGet(GLUT_GAME_MODE_ACTIVE))
        glutLeaveGameMode();
    RemoveFile(playedCopy);
    std::fflush(nullptr);
    std::_Exit(0);
}

// The name of a played copy, ".calbra-play-<process id>", for the process id.
const std::string kPlayedPrefix = ".calbra-play-";

// Removes the copies that games killed while playing left in the Levels
// folder (their process no longer runs), so no set choice ever lists one.
void RemoveStaleCopies()
{
    for (const std::string& name : FindFiles(kLevelsFolder, std::string("*") + kSetExtension)) {
        if (name.compare(0, kPlayedPrefix.size(), kPlayedPrefix) != 0)
            continue;
        const int id = std::atoi(name.c_str() + kPlayedPrefix.size());
        if (id > 0 && id != ProcessId() && !ProcessRunning(id))
            RemoveFile(LevelsPath(name));
    }
}

// Copies a set file into the Levels folder; false when it cannot be read or
// written whole.
bool CopySet(const std::string& from, const std::string& to)
{
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in)
        return false;
    std::FILE* out = OpenFile(to, "wb");
    bool ok = out != nullptr;
    char buffer[192 * 64];
    while (ok) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, in);
        if (got == 0) {
            ok = !std::ferror(in);
            break;
        }
        ok = std::fwrite(buffer, 1, got, out) == got;
    }
    std::fclose(in);
    if (out && std::fclose(out) != 0)
        ok = false;
    if (!ok)
        RemoveFile(to);
    return ok;
}
} // namespace

void StartUp()
{
    SetScreenGlState();
    if (playedCopy.empty())
        RemoveStaleCopies();

    glutCloseFunc(Quit);
    // A session that ends, or Ctrl+C in a terminal, ends the game its own
    // way: the playing screen keeps the player's progress and level. Looked
    // at on a timer, which runs while the window is hidden too.
    WatchEndRequests();
    glutTimerFunc(kEndWatchMs, WatchEnd, 0);
    glutReshapeFunc(OnReshape);
    glutDisplayFunc(OnDisplay);
    glutIdleFunc(OnDisplay);
    glutKeyboardFunc(OnKeyboard);
    glutSpecialFunc(OnSpecial);
    glutMouseFunc(OnMouse);
    glutMotionFunc(OnMotion);
    glutPassiveMotionFunc(OnMotion);
    glutWindowStatusFunc(OnWindowStatus);

    audioDevice = preparedDevice.valid() ? preparedDevice.get() : OpenDevice();
    // Only once the device's thread has ended: SDL's start-up of one part
    // must not run while another thread starts another part.
    OpenGamepads();
    settings = new cSettings;
    OpenSoundEffect(audioDevice, "./Wavs/pop.wav", settings->GetSoundVolume(), popSound);
    if (!playedCopy.empty()) {
        glutCloseFunc(EndPlaying);
        currentStage = new cGame(playedSetName, playedLevel, audioDevice, settings->GetSoundVolume());
        OpenMusic(audioDevice, "./Music/" + std::to_string(RandomBelow(4)) + ".it", music,
                  settings->GetMusicVolume());
        return;
    }
    currentStage = new cIntro(audioDevice, settings->GetSoundVolume());
    OpenMusic(audioDevice, "./Music/intro.it", music, settings->GetMusicVolume());
}

bool StartPlaying(const std::string& file, int level)
{
    RemoveStaleCopies();
    playedSetName = kPlayedPrefix + std::to_string(ProcessId());
    playedCopy = LevelsPath(SetFileName(playedSetName));
    if (level < 0 || !CopySet(file, playedCopy)) {
        playedCopy.clear();
        return false;
    }
    playedLevel = level;
    StartUp();
    return true;
}

namespace {
// The window is full screen, as last seen when its size changed: asking the
// window manager every frame would cost a round trip to the display.
bool windowFullScreen = false;
} // namespace

void OnReshape(int width, int height)
{
    windowFullScreen = glutGameModeGet(GLUT_GAME_MODE_ACTIVE) || WindowIsFullScreen();
    // A window the window manager shrinks to nothing (a shaded title bar)
    // still has a picture of one pixel: the aspect never divides by zero.
    const int w = width > 0 ? width : 1;
    const int h = height > 0 ? height : 1;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(FieldOfView(w, h), static_cast<float>(w) / h, 0.95, 1000.0);
}

namespace {

// Full screen at run time: the cursor hides once the mouse rests this long.
constexpr std::uint32_t kCursorRestMs = 2000;
std::uint32_t lastMotion = 0;
bool cursorShown = true;
bool windowHidden = false; // unmapped or minimised: the idle callback is off

void ShowCursor(bool show)
{
    if (show != cursorShown)
        glutSetCursor(show ? GLUT_CURSOR_INHERIT : GLUT_CURSOR_NONE);
    cursorShown = show;
}

// A press or a wheel step for the current screen, at a place of the window
// (x, y from its top left corner; -1, -1 for none), then the switch.
void DeliverClick(cClick::Button button, int x, int y)
{
    cClick click;
    click.button = button;
    click.x = x;
    click.y = y;
    click.width = glutGet(GLUT_WINDOW_WIDTH);
    click.height = glutGet(GLUT_WINDOW_HEIGHT);
    currentStage->Mouse(click);
    SwitchStage();
}

// A gamepad press, as the key it stands for (the shell's own keys, full
// screen, are the keyboard's alone).
void DeliverPad(PadButton button)
{
    const cScreenInput input = PadInput(button);
    switch (input.kind) {
    case cScreenInput::Kind::Key:
        currentStage->Keyboard(static_cast<unsigned char>(input.code), 0, 0);
        SwitchStage();
        break;
    case cScreenInput::Kind::Special:
        currentStage->SpecialKey(input.code, 0, 0);
        SwitchStage();
        break;
    case cScreenInput::Kind::Wheel:
        DeliverClick(input.wheel, -1, -1);
        break;
    case cScreenInput::Kind::Nothing:
        break;
    }
}

} // namespace

void OnDisplay()
{
    // A window being drawn is shown, whether or not the status came.
    if (windowHidden)
        OnWindowStatus(GLUT_FULLY_RETAINED);
    PollGamepads(DeliverPad);
    currentStage->Draw();
    glutSwapBuffers();
    SwitchStage();
    if (cursorShown && timeGetTime() - lastMotion > kCursorRestMs && windowFullScreen)
        ShowCursor(false);
}

void OnKeyboard(unsigned char key, int x, int y)
{
    if (key == keys::Enter && (glutGetModifiers() & GLUT_ACTIVE_ALT)) {
        ToggleFullScreen();
        return;
    }
    currentStage->Keyboard(LayoutDigit(key), x, y);
    SwitchStage();
}

void OnSpecial(int key, int x, int y)
{
    if (key == GLUT_KEY_F11) {
        ToggleFullScreen();
        return;
    }
    currentStage->SpecialKey(key, x, y);
    SwitchStage();
}

void OnMouse(int button, int state, int x, int y)
{
    OnMotion(x, y);
    if (state != GLUT_DOWN)
        return;
    cClick::Button pressed;
    switch (button) {
    case GLUT_LEFT_BUTTON:
        pressed = cClick::Button::Left;
        break;
    case GLUT_MIDDLE_BUTTON:
        pressed = cClick::Button::Middle;
        break;
    case GLUT_RIGHT_BUTTON:
        pressed = cClick::Button::Right;
        break;
    case 3: // freeglut's wheel, without a wheel callback
        pressed = cClick::Button::WheelUp;
        break;
    case 4:
        pressed = cClick::Button::WheelDown;
        break;
    default:
        return;
    }
    DeliverClick(pressed, x, y);
}

void OnMotion(int, int)
{
    lastMotion = timeGetTime();
    ShowCursor(true);
}

void OnWindowStatus(int state)
{
    // Hidden or minimised: no frames until it shows again. Without an idle
    // callback GLUT's loop sleeps until an event comes. A window merely
    // covered is still drawn: a compositing desktop may show it anyway.
    const bool hidden = state == GLUT_HIDDEN;
    if (hidden == windowHidden)
        return;
    windowHidden = hidden;
    glutIdleFunc(hidden ? nullptr : OnDisplay);
    if (!hidden)
        glutPostRedisplay();
}

bool WindowHidden() { return windowHidden; }

void ToggleFullScreen()
{
    // GLUT's game mode changed the display's mode for a window of its own;
    // it is left only by ending the game.
    if (glutGameModeGet(GLUT_GAME_MODE_ACTIVE))
        return;
    const bool fullScreen = !WindowIsFullScreen();
    const cDisplayMode mode = ParseDisplayMode(ReadDisplayModeText());
    const cDisplayMode window = FitWindowToScreen(mode, glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT));
    SetWindowFullScreen(fullScreen, window.width, window.height);
    WriteFullScreen(fullScreen);
    lastMotion = timeGetTime();
    ShowCursor(true);
}

std::string HomePage()
{
#ifdef CALBRA_OWN_MANUAL
    const std::string manual = AbsolutePath("manual.html");
    if (!manual.empty()) {
        // Every byte but the unreserved characters and the slashes is
        // written as %XX, so blanks and accents reach the browser intact.
        std::string address = "file://";
        static const char hex[] = "0123456789ABCDEF";
        for (unsigned char c : manual) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                c == '_' || c == '~' || c == '/') {
                address += static_cast<char>(c);
            } else {
                address += '%';
                address += hex[c >> 4];
                address += hex[c & 15];
            }
        }
        return address;
    }
#endif
    return kHomePage;
}

void EndGame(bool openHomePage)
{
    // GLUT tears its windows down while the process exits and calls the
    // close callback again for each: unregister it first, so the screen is
    // destroyed and the home page opened once.
    glutCloseFunc(nullptr);
    CloseGamepads();
    delete currentStage;
    currentStage = nullptr;
    if (glutGameModeGet(GLUT_GAME_MODE_ACTIVE))
        glutLeaveGameMode();
    if (openHomePage && ReadOpenManualOnQuit())
        OpenInBrowser(HomePage());
    std::exit(0);
}

void Quit()
{
    EndGame(true);
}

namespace {

float SoundVolume() { return settings->GetSoundVolume(); }

void StartMusic(const std::string& fileName)
{
    OpenMusic(audioDevice, fileName, music, settings->GetMusicVolume());
}

} // namespace

void SwitchStage()
{
    if (!currentStage || !currentStage->finished)
        return;
    if (!playedCopy.empty())
        EndPlaying();
    PlaySound(popSound, false);

    cStage* old = currentStage;
    if (dynamic_cast<cIntro*>(old)) {
        delete old;
        currentStage = new cMenu(audioDevice, SoundVolume());
        StartMusic("./Music/menu.xm");
    } else if (auto* menu = dynamic_cast<cMenu*>(old)) {
        const MenuChoice choice = menu->Choice();
        delete old;
        currentStage = nullptr;
        switch (choice) {
        case MenuChoice::Play:
            currentStage = new cGameChoice(audioDevice, SoundVolume());
            break;
        case MenuChoice::Options:
            currentStage = new cOptions(audioDevice, settings, music, SoundVolume());
            break;
        case MenuChoice::Help:
            currentStage = new cHelp(audioDevice, SoundVolume());
            break;
        case MenuChoice::Quit:
        default:
            Quit();
        }
    } else if (auto* choice = dynamic_cast<cGameChoice*>(old)) {
        if (!choice->setChosen) {
            delete old;
            currentStage = new cMenu(audioDevice, SoundVolume());
        } else {
            // The menu music stops before the game is built, which reads the
            // set from the old screen; only then does the old screen go.
            music = nullptr;
            currentStage = new cGame(choice->setName, choice->levelIndex, audioDevice, SoundVolume());
            delete old;
            StartMusic("./Music/" + std::to_string(RandomBelow(4)) + ".it");
        }
    } else if (auto* game = dynamic_cast<cGame*>(old)) {
        bool completed = game->setCompleted;
        delete old;
        if (completed) {
            currentStage = new cCongratulations(audioDevice, SoundVolume());
            StartMusic("./Music/victoire" + std::to_string(RandomBelow(2)) + ".xm");
        } else {
            currentStage = new cGameChoice(audioDevice, SoundVolume());
            StartMusic("./Music/menu.xm");
        }
    } else if (dynamic_cast<cCongratulations*>(old)) {
        delete old;
        currentStage = new cGameChoice(audioDevice, SoundVolume());
        StartMusic("./Music/menu.xm");
    } else {
        delete old;
        currentStage = new cMenu(audioDevice, SoundVolume());
    }
}
