// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveGlNames.h"

namespace {

constexpr GLuint kBelow = 4096, kAbove = 8192;

// Clamped to 1, since name 0 is no object and the unsigned subtraction would wrap: next 5 gives 1
// to 8197, next 5000 gives 904 to 13192, the end excluded.
GlNameWindow Around(GLuint next) { return {next > kBelow ? next - kBelow : 1u, next + kAbove}; }

} // namespace

GlNameWindow TextureNameWindow()
{
    // Makes and frees one name just to learn where the counter stands.
    GLuint next = 0;
    glGenTextures(1, &next);
    glDeleteTextures(1, &next);
    return Around(next);
}

GlNameWindow ListNameWindow()
{
    const GLuint next = glGenLists(1);
    glDeleteLists(next, 1);
    return Around(next);
}

std::vector<GLuint> LiveTextures(GlNameWindow window)
{
    std::vector<GLuint> names;
    // glIsTexture is false for a name that was generated but never bound, so such names are not
    // listed.
    for (GLuint name = window.first; name < window.last; ++name)
        if (glIsTexture(name))
            names.push_back(name);
    return names;
}

std::vector<GLuint> LiveLists(GlNameWindow window)
{
    std::vector<GLuint> names;
    for (GLuint name = window.first; name < window.last; ++name)
        if (glIsList(name))
            names.push_back(name);
    return names;
}
