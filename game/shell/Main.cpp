// calbra-game: reads the display mode, opens a window or full-screen game
// mode, sets up the shell and runs the GLUT main loop. With no display mode
// configured it starts the setup tool beside it and ends without a display.
#include <GL/freeglut.h>

#include <cstdlib>

#include "DisplayMode.h"
#include "Programs.h"
#include "Shell.h"

int main(int argc, char** argv)
{
    std::string text = ReadDisplayModeText();
    cDisplayMode mode = ParseDisplayMode(text);
    if (!mode.Configured()) {
        StartProgram("./calbra-setup", {});
        return 0;
    }

    PrepareStartUp();
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(mode.width, mode.height);
    if (mode.Windowed()) {
        glutCreateWindow("Calbra");
    } else {
        glutGameModeString(GameModeString(text, mode).c_str());
        glutEnterGameMode();
        glutSetCursor(GLUT_CURSOR_NONE);
    }
    StartUp();
    glutMainLoop();
    return 0;
}
