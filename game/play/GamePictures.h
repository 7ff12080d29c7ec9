// SPDX-License-Identifier: GPL-3.0-or-later
// A small drawing helper shared by the playing screen's scene building and
// frame drawing: one textured vertex.
#pragma once
#include <GL/gl.h>

namespace game_pictures {

inline void Vertex(float s, float t, float x, float y, float z)
{
    glTexCoord2f(s, t);
    glVertex3f(x, y, z);
}

} // namespace game_pictures
