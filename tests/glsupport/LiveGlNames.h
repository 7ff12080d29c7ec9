// SPDX-License-Identifier: GPL-3.0-or-later
// The texture and display list names alive in the current OpenGL context,
// for tests that check a screen gives back everything it made.
#pragma once
#include <GL/gl.h>

#include <vector>

// The names around the next ones OpenGL hands out. Names come from a counter
// that may also reuse freed ones, so a window reaching well below and above
// the next name holds every name a screen makes afterwards.
struct GlNameWindow {
    GLuint first = 1, last = 1;
};
GlNameWindow TextureNameWindow();
GlNameWindow ListNameWindow();

// The names in the window that name a live texture (glIsTexture) or
// display list (glIsList), in increasing order.
std::vector<GLuint> LiveTextures(GlNameWindow window);
std::vector<GLuint> LiveLists(GlNameWindow window);
