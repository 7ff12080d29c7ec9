// SPDX-License-Identifier: GPL-3.0-or-later
// calbra-game: reads the display mode, opens a window or full-screen game
// mode, sets up the shell and runs the GLUT main loop. With no display mode
// configured it starts the setup tool beside it and ends without a display.
// `--play SET.niv --level N` plays one set from that level, as the level
// editor asks for, and ends when the player leaves the playing screen.
#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DesktopWindow.h"
#include "DisplayMode.h"
#include "Programs.h"
#include "Shell.h"
#include "Translate.h"

namespace {

// The game's icon for the window manager, made by the icon maker.
constexpr const char* kWindowIconFile = "textures/Icon.argb";

// Full screen without a change of display mode: a window as large as the
// desktop, made full-screen. Used when the display cannot switch to the
// configured mode (a virtual display, most Wayland desktops, a mode the
// monitor lacks), so that the game still starts full-screen.
void OpenFullScreenWindow()
{
    const int width = glutGet(GLUT_SCREEN_WIDTH);
    const int height = glutGet(GLUT_SCREEN_HEIGHT);
    if (width > 0 && height > 0)
        glutInitWindowSize(width, height);
    glutInitWindowPosition(0, 0);
    glutCreateWindow("Calbra");
    glutFullScreen();
}

// `--play FILE --level N`, taken out of the arguments before GLUT sees them:
// the game goes straight to level N of the set file FILE. play stays empty
// without the option; false on a usage error.
bool TakePlayOption(int& argc, char** argv, std::string& play, int& level)
{
    int kept = 1;
    bool levelGiven = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--play") == 0 && i + 1 < argc) {
            play = argv[++i];
        } else if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (*argv[i] == '\0' || *end != '\0' || value < 0 || value > 100000)
                return false;
            level = static_cast<int>(value);
            levelGiven = true;
        } else if (std::strcmp(argv[i], "--play") == 0 || std::strcmp(argv[i], "--level") == 0) {
            return false;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return !levelGiven || !play.empty();
}

} // namespace

int main(int argc, char** argv)
{
    StartTranslation();
    std::string play;
    int level = 0;
    if (!TakePlayOption(argc, argv, play, level)) {
        std::fputs("Usage: calbra-game [--play SET.niv [--level N]]\n", stderr);
        return 2;
    }

    std::string text = ReadDisplayModeText();
    cDisplayMode mode = ParseDisplayMode(text);
    if (!mode.Configured()) {
        if (play.empty()) {
            StartProgram("./calbra-setup", {});
            return 0;
        }
        // A level to play before any display mode was chosen (the editor
        // of a player who never started the game): an 800 x 600 window.
        mode = ParseDisplayMode("800x600:0@0");
    }

    PrepareStartUp();
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    // "FullScreen", once the player has chosen with F11 or Alt+Enter (or the
    // setup tool wrote it), decides; until then the mode's depth does.
    const bool fullScreen = ReadFullScreen(!mode.Windowed());
    if (mode.Windowed() || !fullScreen) {
        const cDisplayMode window =
            FitWindowToScreen(mode, glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT));
        glutInitWindowSize(window.width, window.height);
        glutCreateWindow("Calbra");
        if (fullScreen)
            SetWindowFullScreen(true, window.width, window.height);
    } else {
        glutInitWindowSize(mode.width, mode.height);
        glutGameModeString(GameModeString(text, mode).c_str());
        if (!glutEnterGameMode() || !glutGameModeGet(GLUT_GAME_MODE_ACTIVE))
            OpenFullScreenWindow();
        glutSetCursor(GLUT_CURSOR_NONE);
    }
    DescribeWindow(kWindowIconFile, kMinWindowWidth, kMinWindowHeight);
    SetSwapInterval(ReadSwapInterval());
    if (play.empty()) {
        StartUp();
    } else if (!StartPlaying(play, level)) {
        std::fprintf(stderr, "calbra-game: cannot play %s\n", play.c_str());
        return 1;
    }
    glutMainLoop();
    return 0;
}
