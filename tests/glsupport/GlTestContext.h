// SPDX-License-Identifier: GPL-3.0-or-later
// A current OpenGL context for tests that draw: one freeglut window on the X
// display (Xvfb with Mesa in the test runs), made on the first call and kept
// for the whole test process. Nothing waits for a window manager.
//
//   TEST(Something, Draws) {
//       if (!GlTestContext::Ensure(640, 480)) GTEST_SKIP() << "no X display";
//       ... draw into the back buffer ...
//       auto rgb = GlTestContext::ReadPixels(0, 0, 640, 480); // bottom row first
//   }
//
// The size counts only on the first call; later calls give the same window
// (Width()/Height() tell it). The window's initial size is also what glutGet
// (GLUT_INIT_WINDOW_WIDTH/HEIGHT) reports, so the shell's OnReshape keeps it.
// The context also keeps one extra connection to the X server open for the
// whole process: an X server started without -noreset (xvfb-run's default)
// resets whenever its last client leaves and refuses connections meanwhile,
// which would make glutInit, or a program the test starts, fail at random.
// Tests may register GLUT callbacks (StartUp does); Reset() clears them and
// the OpenGL state that StartUp sets, so each test starts alike.
#pragma once
#include <vector>

class GlTestContext {
public:
    // True when the context exists (made now or before); false when there is
    // no X display, in which case the test should skip.
    static bool Ensure(int width = 640, int height = 480);
    static int Width();
    static int Height();

    // RGB bytes of a rectangle of the back buffer, rows bottom first, packed.
    static std::vector<unsigned char> ReadPixels(int x, int y, int width, int height);
    // The RGB of one pixel of the back buffer.
    static std::vector<unsigned char> Pixel(int x, int y);

    // Clears the callbacks, unbinds textures, sets both matrices to identity,
    // resets the viewport to the window and disables what StartUp enables.
    static void Reset();
};
