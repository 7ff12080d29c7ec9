// Small drawing helpers shared by the playing screen's scene building and
// frame drawing: binding and deleting its pictures and lists, and one
// textured vertex.
#pragma once
#include <GL/gl.h>

namespace game_pictures {

// Binds a picture made by LoadTexture; a missing one (-1) binds the default
// texture, which holds no image, so the surface shows its plain colour.
inline void BindPicture(int texture)
{
    glBindTexture(GL_TEXTURE_2D, texture >= 0 ? static_cast<GLuint>(texture) : 0u);
}

inline void DeletePicture(int& texture)
{
    if (texture >= 0) {
        GLuint name = static_cast<GLuint>(texture);
        glDeleteTextures(1, &name);
    }
    texture = -1;
}

inline void DeleteList(GLuint& list)
{
    if (list != 0)
        glDeleteLists(list, 1);
    list = 0;
}

inline void Vertex(float s, float t, float x, float y, float z)
{
    glTexCoord2f(s, t);
    glVertex3f(x, y, z);
}

} // namespace game_pictures
