// SPDX-License-Identifier: GPL-3.0-or-later
// Owning handles for OpenGL pictures and display lists. Each deletes what it
// holds when it is destroyed or given something new, so a screen that keeps
// its pictures and lists in these releases them all when it is destroyed.
// They must die while the OpenGL context they were made in is still current.
#pragma once
#include <GL/gl.h>
#include <utility>

// A texture name as LoadTexture returns it: -1 when the picture is missing.
// Binding a missing picture binds the default texture, which holds no image,
// so a surface drawn with it shows its plain colour.
class cTexture {
public:
    cTexture() = default;
    explicit cTexture(int name) : name(name) {}
    cTexture(cTexture&& other) noexcept : name(std::exchange(other.name, -1)) {}
    cTexture& operator=(cTexture&& other) noexcept
    {
        if (this != &other)
            Reset(std::exchange(other.name, -1));
        return *this;
    }
    cTexture(const cTexture&) = delete;
    cTexture& operator=(const cTexture&) = delete;
    ~cTexture() { Reset(); }

    // Deletes the texture held, if any, and takes the new one.
    void Reset(int newName = -1)
    {
        if (name >= 0) {
            const GLuint old = static_cast<GLuint>(name);
            glDeleteTextures(1, &old);
        }
        name = newName;
    }

    // Deletes the texture held and makes a fresh one, bound, with no image
    // yet: filter for both minifying and magnifying, edges clamped, no
    // mip-maps. The caller gives it its image.
    void GenerateClamped(GLint filter)
    {
        GLuint fresh = 0;
        glGenTextures(1, &fresh);
        Reset(static_cast<int>(fresh));
        Bind();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    bool Valid() const { return name >= 0; }
    int Name() const { return name; }
    // The name to hand to OpenGL: 0 (the default texture) when missing.
    GLuint Gl() const { return name >= 0 ? static_cast<GLuint>(name) : 0u; }
    void Bind() const { glBindTexture(GL_TEXTURE_2D, Gl()); }

private:
    int name = -1;
};

// A display list name: 0 when none is held.
class cDisplayList {
public:
    cDisplayList() = default;
    explicit cDisplayList(GLuint name) : name(name) {}
    cDisplayList(cDisplayList&& other) noexcept : name(std::exchange(other.name, 0u)) {}
    cDisplayList& operator=(cDisplayList&& other) noexcept
    {
        if (this != &other)
            Reset(std::exchange(other.name, 0u));
        return *this;
    }
    cDisplayList(const cDisplayList&) = delete;
    cDisplayList& operator=(const cDisplayList&) = delete;
    ~cDisplayList() { Reset(); }

    // Deletes the list held, if any, and takes the new one.
    void Reset(GLuint newName = 0)
    {
        if (name != 0)
            glDeleteLists(name, 1);
        name = newName;
    }

    // Deletes the list held and makes a fresh, empty one.
    void Generate() { Reset(glGenLists(1)); }

    bool Valid() const { return name != 0; }
    GLuint Name() const { return name; }
    void Call() const
    {
        if (name != 0)
            glCallList(name);
    }

private:
    GLuint name = 0;
};

// While it lives, textured fragments take the texel's colour as it is
// (GL_REPLACE) instead of the texel times the colour; the mode in force
// before comes back when it dies. For surfaces drawn in white, whose pixels
// are the same either way: the software renderer then has no colour to
// carry to each pixel.
class cTexelsAsTheyAre {
public:
    cTexelsAsTheyAre()
    {
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &before);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    }
    cTexelsAsTheyAre(const cTexelsAsTheyAre&) = delete;
    cTexelsAsTheyAre& operator=(const cTexelsAsTheyAre&) = delete;
    ~cTexelsAsTheyAre() { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, before); }

private:
    GLint before = GL_MODULATE;
};

// Draws the bound texture over the whole viewport, texel rows bottom up, at
// depth z of the normalised range (-1 nearest), with both matrices set to the
// identity for the quad and put back after it.
inline void DrawOverViewport(GLfloat z = 0.0f)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-1.0f, -1.0f, z);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(1.0f, -1.0f, z);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(1.0f, 1.0f, z);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-1.0f, 1.0f, z);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
