// SPDX-License-Identifier: GPL-3.0-or-later
// calbra-game as a player starts it: in its folder, on the X display (Xvfb
// in the test runs), without a window manager. The window is found and
// driven with Xlib as a window manager would: resized, and closed through
// WM_DELETE_WINDOW, which is what a title bar's close button sends.
#include <cstdio>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GlTestContext.h"
#include "TempGameFolder.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The game, copied into the test's game folder and started from there.
class Game {
public:
    // overrides: "NAME=value" entries that replace the test's own
    // environment; "NAME=" alone removes NAME.
    explicit Game(const TempGameFolder& folder, std::vector<std::string> overrides = {})
    {
        std::filesystem::copy_file(CALBRA_GAME_PROGRAM, folder.Path() + "/calbra-game",
                                   std::filesystem::copy_options::overwrite_existing);
        overrides.insert(overrides.begin(), {"LIBGL_ALWAYS_SOFTWARE=1", "SDL_AUDIODRIVER=dummy", "CALBRA_NO_BROWSER=1"});
        std::vector<std::string> env;
        auto name = [](const std::string& entry) { return entry.substr(0, entry.find('=') + 1); };
        for (char** e = environ; *e; ++e) {
            bool replaced = false;
            for (const std::string& o : overrides)
                replaced = replaced || name(o) == name(*e);
            if (!replaced)
                env.push_back(*e);
        }
        for (const std::string& o : overrides) {
            // The last override of a name counts.
            std::erase_if(env, [&](const std::string& e) { return name(e) == name(o); });
            if (o.back() != '=')
                env.push_back(o);
        }
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        char program[] = "./calbra-game";
        char* argv[] = {program, nullptr};
        if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) != 0)
            pid = -1;
    }

    ~Game()
    {
        if (pid > 0 && !ended) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // The exit code once the program has ended within the time, or -1.
    int WaitForExit(std::chrono::milliseconds limit = 15000ms)
    {
        auto end = std::chrono::steady_clock::now() + limit;
        while (Running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(20ms);
        return ended ? code : -1;
    }

    bool Running()
    {
        int status = 0;
        if (!ended && waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return !ended;
    }

    int code = -1;
    pid_t pid = -1;
    bool ended = false;
};

// A top-level window titled title, or 0.
Window FindWindow(Display* display, const char* title)
{
    Window root = DefaultRootWindow(display), parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            if (XFetchName(display, children[i], &name) && name) {
                if (std::strcmp(name, title) == 0)
                    found = children[i];
                XFree(name);
            }
        }
        XFree(children);
    }
    return found;
}

template <class F>
bool Eventually(F condition, std::chrono::milliseconds limit = 15000ms)
{
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

// True while a process runs whose command line names path (a script started
// through its #! line has the script's path among its arguments).
bool ProcessRunning(const std::string& path)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        // A process may end while it is read (ESRCH): read with stdio, which
        // reports that as a short read rather than an exception.
        std::FILE* in = std::fopen((entry.path() / "cmdline").c_str(), "rb");
        if (!in) continue;
        std::string line;
        char chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) line.append(chunk, n);
        std::fclose(in);
        if (line.find(path) != std::string::npos)
            return true;
    }
    return false;
}

// The window's size; 0 x 0 once it is gone.
std::pair<unsigned, unsigned> Size(Display* display, Window window)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes))
        return {0, 0};
    return {static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height)};
}

// The CPU time the process used, in clock ticks.
long CpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const std::size_t end = line.rfind(')');
    if (end == std::string::npos)
        return -1;
    std::istringstream fields(line.substr(end + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15)
            stime = std::stol(field);
    }
    return utime + stime;
}

// The game's window may go at any moment (that is what some tests wait
// for); a request about a window that is gone is not an error here.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

void Close(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Holds a connection to the display for the whole test (see
        // GlTestContext), and gives one to look at the game's window.
        if (!GlTestContext::Ensure(64, 64))
            GTEST_SKIP() << "no X display";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        XSetErrorHandler(IgnoreXErrors);
    }
    void TearDown() override
    {
        if (display)
            XCloseDisplay(display);
    }

    // A setup tool that only notes that it was started.
    void WriteSetupTool()
    {
        folder.Write("calbra-setup", "#!/bin/sh\necho started > setup-ran\n");
        std::filesystem::permissions(folder.Path() + "/calbra-setup", std::filesystem::perms::owner_all);
    }

    // A browser (xdg-open in bin/) that notes in browser-opened the addresses
    // it is asked to open; the game's environment that reaches it.
    std::vector<std::string> WriteRecordingBrowser()
    {
        folder.Write("bin/xdg-open", "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/../browser-opened\"\n");
        std::filesystem::permissions(folder.Path() + "/bin/xdg-open", std::filesystem::perms::owner_all);
        return {"CALBRA_NO_BROWSER=", "PATH=" + folder.Path() + "/bin:" + std::getenv("PATH")};
    }

    TempGameFolder folder;
    Display* display = nullptr;
};

} // namespace

TEST_F(ProgramTest, WithoutADisplayModeTheSetupToolStartsAndNoDisplayIsOpened)
{
    WriteSetupTool();
    // Sizes of nothing or less (a hand-edited file) offer the setup too,
    // rather than a window the driver cannot draw in.
    const char* settings[] = {nullptr,
                              "[Options]\nResolution=0x0:0@0\n",
                              "[Options]\nResolution=nonsense\n",
                              "[Music]\nVolume=5\n",
                              "[Options]\nResolution=640x0:0@0\n",
                              "[Options]\nResolution=-640x480:0@0\n",
                              "[Options]\nResolution=320x-240:0@0\n",
                              "[Options]\nResolution=640x0:32@60\nFullScreen=1\n"};
    for (const char* options : settings) {
        SCOPED_TRACE(options ? options : "no options file");
        std::filesystem::remove(folder.Path() + "/setup-ran");
        if (options)
            folder.Write("Ini/Options.ini", options);
        // No DISPLAY: opening the display would end the program with code 1.
        Game game(folder, {"DISPLAY="});
        ASSERT_GT(game.pid, 0);
        EXPECT_EQ(game.WaitForExit(), 0);
        EXPECT_TRUE(Eventually([&] { return folder.Exists("setup-ran"); }, 5000ms)) << "the setup tool did not start";
    }
    // Without the setup tool the game ends the same way.
    std::filesystem::remove(folder.Path() + "/calbra-setup");
    std::filesystem::remove(folder.Path() + "/Ini/Options.ini");
    Game game(folder, {"DISPLAY="});
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST_F(ProgramTest, AWindowedModeOpensAtItsSizeFollowsAResizeAndTheCloseButtonEndsIt)
{
    WriteSetupTool();
    const std::vector<std::string> browser = WriteRecordingBrowser();
    folder.Write("Ini/Options.ini", "[Options]\nResolution=640x480:0@0\n");
    folder.Write("manual.html", "<html><body>Calbra</body></html>\n");
    // A corrupt picture where every screen looks for its font does not end the game.
    folder.Write("textures/Font.jpg", std::string("\xFF\xD8\xFF\xE0 broken beyond repair", 24));
    Game game(folder, browser);
    ASSERT_GT(game.pid, 0);
    Window window = 0;
    ASSERT_TRUE(Eventually([&] { return (window = FindWindow(display, "Calbra")) != 0 || !game.Running(); }));
    ASSERT_NE(window, 0u) << "no window titled Calbra";
    EXPECT_TRUE(Eventually([&] { return Size(display, window) == std::pair<unsigned, unsigned>(640, 480); }));
    ASSERT_TRUE(game.Running()) << "the game ended, code " << game.WaitForExit(0ms);

    // Dragging the border: the window keeps the new size, and the game's
    // loop goes on after its screen was made and drawn with the broken font.
    XResizeWindow(display, window, 900, 500);
    XFlush(display);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(Size(display, window), (std::pair<unsigned, unsigned>(900, 500)));

    EXPECT_TRUE(game.Running());
    EXPECT_FALSE(folder.Exists("setup-ran"));
    Close(display, window);
    EXPECT_EQ(game.WaitForExit(), 0);
    // Every browser the game started was started before the game ended; once
    // none runs, the file holds all they wrote.
    EXPECT_TRUE(Eventually([&] { return !ProcessRunning(folder.Path() + "/bin/xdg-open"); }));
#ifdef CALBRA_OWN_MANUAL
    // The manual beside the game, as a file:// address of the file itself.
    const std::string home = "file://" + std::filesystem::canonical(folder.Path() + "/manual.html").string();
#else
    const std::string home = CALBRA_HOME_PAGE;
#endif
    EXPECT_EQ(folder.Read("browser-opened"), home + "\n") << "the home page, once";
}

// The player who turned the manual off (OpenManualOnQuit=0, the setup
// tool's box) quits without a browser.
TEST_F(ProgramTest, QuittingOpensNoBrowserWhenThePlayerTurnedTheManualOff)
{
    WriteSetupTool();
    const std::vector<std::string> browser = WriteRecordingBrowser();
    folder.Write("Ini/Options.ini", "[Options]\nResolution=640x480:0@0\nOpenManualOnQuit=0\n");
    folder.Write("manual.html", "<html><body>Calbra</body></html>\n");
    Game game(folder, browser);
    ASSERT_GT(game.pid, 0);
    Window window = 0;
    ASSERT_TRUE(Eventually([&] { return (window = FindWindow(display, "Calbra")) != 0 || !game.Running(); }));
    ASSERT_NE(window, 0u) << "no window titled Calbra";
    Close(display, window);
    EXPECT_EQ(game.WaitForExit(), 0);
    // A browser the game started was started before it ended.
    EXPECT_TRUE(Eventually([&] { return !ProcessRunning(folder.Path() + "/bin/xdg-open"); }));
    EXPECT_FALSE(folder.Exists("browser-opened")) << folder.Read("browser-opened");
}

// Modes the display cannot give: full screen in a mode the test display
// cannot switch to (it has one mode only), and sizes beyond any screen. The
// game never ends over them: full screen becomes a window as large as the
// desktop, and a window is held to the screen's size.
TEST_F(ProgramTest, ModesTheDisplayCannotGiveStillOpenTheGameWithinTheScreen)
{
    WriteSetupTool();
    const unsigned screenWidth = static_cast<unsigned>(DisplayWidth(display, DefaultScreen(display)));
    const unsigned screenHeight = static_cast<unsigned>(DisplayHeight(display, DefaultScreen(display)));
    struct Case {
        const char* resolution;
        unsigned width;
        unsigned height;
    };
    const Case cases[] = {
        {"800x600:32@0", screenWidth, screenHeight},
        {"640x480:16@75", screenWidth, screenHeight},
        {"2147483647x2147483647:32@0", screenWidth, screenHeight},
        {"2147483647x2147483647", screenWidth, screenHeight},
        {"640x2147483647:0@0", 640, screenHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resolution);
        folder.Write("Ini/Options.ini", std::string("[Options]\nResolution=") + c.resolution + "\n");
        Game game(folder);
        ASSERT_GT(game.pid, 0);
        Window window = 0;
        ASSERT_TRUE(Eventually([&] { return (window = FindWindow(display, "Calbra")) != 0 || !game.Running(); }));
        ASSERT_NE(window, 0u) << "no window; the game ended with code " << game.WaitForExit(0ms);
        EXPECT_TRUE(Eventually([&] { return Size(display, window) == std::pair<unsigned, unsigned>(c.width, c.height); }))
            << "the window is " << Size(display, window).first << " x " << Size(display, window).second;
        // Frames are drawn at this size for a while: until the game has spent
        // a fifth of a second of processor time on them, however busy the
        // machine is.
        const long before = CpuTicks(game.pid);
        const long fifth = sysconf(_SC_CLK_TCK) / 5;
        EXPECT_TRUE(Eventually([&] { return !game.Running() || CpuTicks(game.pid) >= before + fifth; }))
            << "the game drew nothing";
        EXPECT_TRUE(game.Running()) << "the game ended, code " << game.WaitForExit(0ms);
        EXPECT_EQ(Size(display, window), (std::pair<unsigned, unsigned>(c.width, c.height))) << "the window did not keep its size";
        EXPECT_FALSE(folder.Exists("setup-ran"));
        Close(display, window);
        EXPECT_EQ(game.WaitForExit(), 0);
        EXPECT_TRUE(Eventually([&] { return FindWindow(display, "Calbra") == 0; }, 5000ms));
    }
}

namespace {

// Presses and releases a key in the window, as the keyboard would.
void Key(Display* display, Window window, KeySym symbol, unsigned modifiers = 0)
{
    XEvent event{};
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.same_screen = True;
    event.xkey.state = modifiers;
    event.xkey.keycode = XKeysymToKeycode(display, symbol);
    event.type = KeyPress;
    XSendEvent(display, window, True, KeyPressMask, &event);
    event.type = KeyRelease;
    XSendEvent(display, window, True, KeyReleaseMask, &event);
    XFlush(display);
}

// The colours of the pixels 2 pixels in from the window's four corners.
std::vector<unsigned long> Corners(Display* display, Window window)
{
    const auto [width, height] = Size(display, window);
    std::vector<unsigned long> colours;
    if (width < 4 || height < 4)
        return colours;
    XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image)
        return colours;
    for (auto [x, y] : {std::pair<int, int>{2, 2}, {int(width) - 3, 2}, {2, int(height) - 3}, {int(width) - 3, int(height) - 3}})
        colours.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return colours;
}

// What xprop says of the window's properties.
std::string Xprop(Window window, const std::string& properties)
{
    const std::string command = "xprop -id " + std::to_string(window) + " " + properties + " 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

} // namespace

// The window tells the desktop who it is, fills whatever size it is given,
// switches to full screen and back with F11 and Alt+Enter (keeping the
// choice for the next start), and draws nothing while unmapped.
TEST_F(ProgramTest, TheWindowNamesItselfFillsAnySizeSwitchesFullScreenAndRestsWhileUnmapped)
{
    WriteSetupTool();
    folder.Write("Ini/Options.ini", "[Options]\nResolution=640x480:0@0\nSwapInterval=0\n");
    // The game's own pictures, its icon among them.
    const std::filesystem::path dist = std::filesystem::path(CALBRA_GAME_PROGRAM).parent_path();
    std::filesystem::copy(dist / "textures", folder.Path() + "/textures",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    Game game(folder);
    ASSERT_GT(game.pid, 0);
    Window window = 0;
    ASSERT_TRUE(Eventually([&] { return (window = FindWindow(display, "Calbra")) != 0 || !game.Running(); }));
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(Eventually([&] { return Size(display, window) == std::pair<unsigned, unsigned>(640, 480); }));

    // The game describes its window just after making it: on a slow build
    // (ThreadSanitizer's) the window may be seen before that.
    std::string properties;
    EXPECT_TRUE(Eventually([&] {
        properties = Xprop(window, "WM_CLASS _NET_WM_PID WM_NORMAL_HINTS _NET_WM_ICON");
        return properties.find("Icon (64 x 64)") != std::string::npos;
    }, 5000ms));
    EXPECT_NE(properties.find("WM_CLASS(STRING) = \"calbra\", \"Calbra\""), std::string::npos) << properties.substr(0, 400);
    EXPECT_NE(properties.find("_NET_WM_PID(CARDINAL) = " + std::to_string(game.pid) + "\n"), std::string::npos);
    EXPECT_NE(properties.find("program specified minimum size: 320 by 240"), std::string::npos);
    EXPECT_NE(properties.find("Icon (64 x 64)"), std::string::npos);

    // Space leaves the intro for the menu, whose background fills the
    // window. The window is read back whole, so it is put inside the screen.
    XMoveWindow(display, window, 0, 0);
    std::this_thread::sleep_for(500ms);
    Key(display, window, XK_space);
    std::this_thread::sleep_for(1000ms);
    auto allLit = [&] {
        const std::vector<unsigned long> corners = Corners(display, window);
        return corners.size() == 4 && std::all_of(corners.begin(), corners.end(), [](unsigned long c) { return c != 0; });
    };
    EXPECT_TRUE(Eventually(allLit, 5000ms)) << "a corner of the 640 x 480 window is black";

    // A larger window is filled to its corners.
    XResizeWindow(display, window, 1000, 420);
    XFlush(display);
    EXPECT_TRUE(Eventually([&] { return Size(display, window) == std::pair<unsigned, unsigned>(1000, 420) && allLit(); }, 5000ms))
        << "a corner of the 1000 x 420 window is black";

    // F11: the whole screen, filled; the choice is kept.
    const unsigned screenWidth = static_cast<unsigned>(DisplayWidth(display, DefaultScreen(display)));
    const unsigned screenHeight = static_cast<unsigned>(DisplayHeight(display, DefaultScreen(display)));
    Key(display, window, XK_F11);
    EXPECT_TRUE(Eventually([&] { return Size(display, window) == std::pair<unsigned, unsigned>(screenWidth, screenHeight); }, 5000ms));
    EXPECT_TRUE(Eventually(allLit, 5000ms)) << "a corner of the full screen is black";
    EXPECT_TRUE(Eventually([&] { return folder.Read("Ini/Options.ini").find("FullScreen=1\n") != std::string::npos; }, 5000ms));
    // Alt+Enter: back to a window of the configured size.
    Key(display, window, XK_Return, Mod1Mask);
    EXPECT_TRUE(Eventually([&] { return Size(display, window) == std::pair<unsigned, unsigned>(640, 480); }, 5000ms));
    EXPECT_TRUE(Eventually([&] { return folder.Read("Ini/Options.ini").find("FullScreen=0\n") != std::string::npos; }, 5000ms));
    EXPECT_TRUE(game.Running());

    // Unmapped, as a minimised window is: the game stops drawing, and so
    // takes (almost) no processor time; mapped again, it draws on.
    // The processor time taken over a second.
    auto ticksInASecond = [&] {
        const long before = CpuTicks(game.pid);
        std::this_thread::sleep_for(1000ms);
        return CpuTicks(game.pid) - before;
    };
    const long shown = ticksInASecond();
    XUnmapWindow(display, window);
    XFlush(display);
    // A busy machine may take a moment to hand the game the unmapping; from
    // then on it stays idle (at most a tick a second).
    long hidden = 0;
    EXPECT_TRUE(Eventually([&] { return (hidden = ticksInASecond()) <= 1; }, 10000ms))
        << "the game worked while unmapped: " << hidden << " ticks a second";
    EXPECT_LE(ticksInASecond(), 1) << "the game woke up while unmapped";
    XMapWindow(display, window);
    XFlush(display);
    std::this_thread::sleep_for(300ms);
    const long shownAgain = ticksInASecond();
    // A game drawing back to back takes what the processor gives it (on a
    // busy machine a small part of a core).
    EXPECT_GE(shown, 3) << "drawing back to back took no processor time";
    EXPECT_GE(shownAgain, 3) << "no frames once mapped again";

    Close(display, window);
    EXPECT_EQ(game.WaitForExit(), 0);
}

// A request from outside to end the game (SIGTERM, as when the desktop
// session ends) ends it its own way: the level in play is kept as the player
// left it, the progress is recorded, and no browser is opened.
TEST_F(ProgramTest, AnEndRequestedFromOutsideKeepsTheLevelInPlay)
{
    folder.Write("Ini/Options.ini", "[Options]\nResolution=640x480:0@0\n");
    // The ball on row 0 and the crate on row 2 both slide right to the edge;
    // the flame in the corner burns on.
    std::string board(192, 'V');
    board[0] = 'B';
    board[32] = 'C';
    board[176] = 'F';
    folder.Write("Levels/Essai.niv", board);
    folder.Write("bin/xdg-open", "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/../browser-opened\"\n");
    std::filesystem::permissions(folder.Path() + "/bin/xdg-open", std::filesystem::perms::owner_all);
    Game game(folder, {"CALBRA_NO_BROWSER=", "PATH=" + folder.Path() + "/bin:" + std::getenv("PATH")});
    ASSERT_GT(game.pid, 0);
    Window window = 0;
    ASSERT_TRUE(Eventually([&] { return (window = FindWindow(display, "Calbra")) != 0 || !game.Running(); }));
    ASSERT_NE(window, 0u);
    // Enter through the intro, the menu's Play and the set's choice, until
    // a game has started (the progress file names the set); one more in
    // play only switches pieces.
    int polls = 0;
    ASSERT_TRUE(Eventually(
        [&] {
            if (polls++ % 8 == 0)
                Key(display, window, XK_Return);
            return folder.Read("Ini/Niveaux.ini").find("Essai") != std::string::npos;
        },
        30000ms));
    std::this_thread::sleep_for(500ms);
    Key(display, window, XK_Right);
    std::this_thread::sleep_for(1500ms); // the slide (16 tiles, 0.8 s) is over
    ASSERT_TRUE(game.Running());
    kill(game.pid, SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0);
    const std::string kept = folder.Read("Ini/InProgress.ini");
    EXPECT_EQ(kept.rfind("[Essai]\nKept=0 0 " + board + " ", 0), 0u) << kept;
    ASSERT_GT(kept.size(), 2u);
    EXPECT_EQ(kept.substr(kept.size() - 2), "r\n") << "the slide to the right, the last step: " << kept;
    EXPECT_NE(folder.Read("Ini/Niveaux.ini").find("Nb=0"), std::string::npos);
    EXPECT_FALSE(folder.Exists("browser-opened"));
}
