// SPDX-License-Identifier: GPL-3.0-or-later
#include "GlTestContext.h"

#include <GL/freeglut.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {
bool made = false;
int windowWidth = 0;
int windowHeight = 0;

void DisplayNothing() {}
} // namespace

bool GlTestContext::Ensure(int width, int height)
{
    if (made)
        return true;
    // glutInit ends the process when it cannot open the display: look first.
    // An X server without -noreset resets when its last client leaves and
    // drops connections meanwhile, so a test that starts as another ends may
    // be refused for a moment: try for a few seconds. The connection is then
    // kept for the whole process, so the server cannot reset under glutInit
    // or under programs the test starts.
    static Display* keeper = nullptr;
    if (!std::getenv("DISPLAY"))
        return false;
    for (int attempt = 0; attempt < 100 && !keeper; ++attempt) {
        keeper = XOpenDisplay(nullptr);
        if (!keeper)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!keeper)
        return false;

    int argc = 1;
    char name[] = "calbra-test";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(width, height);
    glutInitWindowPosition(0, 0);
    glutCreateWindow("Calbra test");
    glutDisplayFunc(DisplayNothing);
    windowWidth = width;
    windowHeight = height;
    made = true;
    Reset();
    return true;
}

int GlTestContext::Width() { return windowWidth; }
int GlTestContext::Height() { return windowHeight; }

std::vector<unsigned char> GlTestContext::ReadPixels(int x, int y, int width, int height)
{
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

std::vector<unsigned char> GlTestContext::Pixel(int x, int y) { return ReadPixels(x, y, 1, 1); }

void GlTestContext::Reset()
{
    if (!made)
        return;
    glutCloseFunc(nullptr);
    glutReshapeFunc(nullptr);
    glutDisplayFunc(DisplayNothing);
    glutIdleFunc(nullptr);
    glutKeyboardFunc(nullptr);
    glutSpecialFunc(nullptr);
    glutMouseFunc(nullptr);
    glutMotionFunc(nullptr);
    glutPassiveMotionFunc(nullptr);
    glutWindowStatusFunc(nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    for (GLenum cap : {GL_POINT_SMOOTH, GL_LINE_SMOOTH, GL_POLYGON_SMOOTH, GL_TEXTURE_2D, GL_CULL_FACE,
                       GL_DEPTH_TEST, GL_BLEND, GL_LIGHTING})
        glDisable(cap);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDepthFunc(GL_LESS);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
