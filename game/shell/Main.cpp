// calbra-game: reads the display mode, opens a window or full-screen game
// mode, sets up the shell and runs the GLUT main loop. With no display mode
// configured it starts the setup tool beside it and ends without a display.
#include <GL/freeglut.h>

#include <cstdlib>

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

} // namespace

int main(int argc, char** argv)
{
    StartTranslation();
    std::string text = ReadDisplayModeText();
    cDisplayMode mode = ParseDisplayMode(text);
    if (!mode.Configured()) {
        StartProgram("./calbra-setup", {});
        return 0;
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
    StartUp();
    glutMainLoop();
    return 0;
}
