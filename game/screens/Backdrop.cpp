// SPDX-License-Identifier: GPL-3.0-or-later
#include "Backdrop.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <cmath>

#include "Random.h"
#include "Texture.h"

void LookAtOrigin(double distance)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, distance, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
}

cBackdrop::cBackdrop()
    : texture(LoadTexture("textures/Mousse.jpg", false, false)),
      list(MakeQuadList(texture.Gl(), 7.0f, 7.0f))
{
}

void cBackdrop::StartFrame()
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    pending = Held::Nothing;
    // With the copy at hand one clear sets the depth the picture leaves
    // everywhere (it reaches every side of the viewport) along with the
    // colour, and the copy goes straight on.
    const bool kept = Holds(Held::Picture, 0, viewport);
    Clear(kept ? copyDepth : 1.0f);
    if (kept)
        DrawCopy();
    else
        Draw();
}

bool cBackdrop::StartFrame(std::uint64_t stillKey)
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    pending = Held::Nothing;
    if (Holds(Held::Still, stillKey, viewport)) {
        // As in StartFrame: one clear gives the picture's depth.
        Clear(copyDepth);
        DrawCopy();
        return true;
    }
    Clear(1.0f);
    DrawInPlace(CoverScale(viewport[2], viewport[3]));
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    if (mode == GL_RENDER && keepCopies) {
        NoteDepth(viewport);
        pending = Held::Still;
        pendingKey = stillKey;
    }
    return false;
}

bool cBackdrop::StartFrameInFront(std::uint64_t stillKey)
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (!Holds(Held::Still, stillKey, viewport))
        return StartFrame(stillKey);
    pending = Held::Nothing;
    Clear(copyDepth);
    return true;
}

void cBackdrop::Clear(GLfloat depth) const
{
    glClearDepth(depth);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearDepth(1.0);
    LookAtOrigin(kFrontCameraDistance);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void cBackdrop::DrawBehind() const { DrawCopy(true); }

void cBackdrop::KeepStill()
{
    if (pending == Held::Nothing)
        return;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    KeepCopy(viewport, pending, pendingKey);
    pending = Held::Nothing;
}

bool cBackdrop::Holds(Held what, std::uint64_t key, const GLint viewport[4]) const
{
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    return mode == GL_RENDER && keepCopies && copy.Valid() && held == what && (what != Held::Still || heldKey == key) &&
           viewport[0] == copyViewport[0] && viewport[1] == copyViewport[1] && viewport[2] == copyViewport[2] &&
           viewport[3] == copyViewport[3];
}

float cBackdrop::CoverScale(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 1.0f;
    // Half the view's width where the picture lies: the 45 degree view seen
    // from the camera distance plus the picture's 1.8 units behind the origin.
    const double halfHeight = (kFrontCameraDistance + 1.8) * std::tan(22.5 * 3.14159265358979323846 / 180.0);
    const double halfWidth = halfHeight * width / height;
    const double pictureHalf = 3.5;
    if (halfWidth <= pictureHalf)
        return 1.0f;
    // A hair more, so the picture's edge never falls on the window's last
    // pixel column.
    return static_cast<float>(halfWidth / pictureHalf * 1.01);
}

void cBackdrop::Draw() const
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    if (Holds(Held::Picture, 0, viewport)) {
        // The depth the picture left, everywhere: what the screen draws next
        // is hidden behind it or not exactly as before: the picture reaches
        // every side of the window.
        glClearDepth(copyDepth);
        glClear(GL_DEPTH_BUFFER_BIT);
        glClearDepth(1.0);
        DrawCopy();
        return;
    }
    // Selection and feedback draw no pixels: they get the quad itself. A
    // backdrop keeping a still part never replaces it with the bare picture.
    DrawInPlace(CoverScale(viewport[2], viewport[3]));
    if (mode == GL_RENDER && keepCopies && held != Held::Still) {
        NoteDepth(viewport);
        KeepCopy(viewport, Held::Picture, 0);
    }
}

void cBackdrop::DrawInPlace(float scale) const
{
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -1.8f);
    if (scale != 1.0f)
        glScalef(scale, scale, 1.0f);
    list.Call();
    glPopMatrix();
}

void cBackdrop::NoteDepth(const GLint viewport[4]) const
{
    // The picture lies square to the view, so its depth is the same at every
    // pixel it covers; the middle of the window is always one of them.
    pictureDepth = 1.0f;
    if (viewport[2] > 0 && viewport[3] > 0)
        glReadPixels(viewport[0] + viewport[2] / 2, viewport[1] + viewport[3] / 2, 1, 1, GL_DEPTH_COMPONENT,
                     GL_FLOAT, &pictureDepth);
}

void cBackdrop::KeepCopy(const GLint viewport[4], Held what, std::uint64_t key) const
{
    const bool sameSize = copy.Valid() && viewport[2] == copyViewport[2] && viewport[3] == copyViewport[3];
    held = Held::Nothing;
    if (viewport[2] <= 0 || viewport[3] <= 0) {
        copy.Reset();
        return;
    }
    // Never ask the driver for a picture beyond what it can hold, nor copy
    // more than the window has: such a viewport keeps drawing the picture
    // itself every frame.
    GLint maxTexture = 0;
    GLint maxViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    const int windowWidth = glutGet(GLUT_WINDOW_WIDTH);
    const int windowHeight = glutGet(GLUT_WINDOW_HEIGHT);
    if (viewport[2] > maxTexture || viewport[3] > maxTexture || viewport[2] > maxViewport[0] ||
        viewport[3] > maxViewport[1] || viewport[0] < 0 || viewport[1] < 0 ||
        viewport[0] + viewport[2] > windowWidth || viewport[1] + viewport[3] > windowHeight) {
        copy.Reset();
        return;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    // Four components: the renderer puts back a picture with alpha much
    // faster than one without, and DrawCopy replaces the fragment with the
    // texel outright. The window has no alpha to take, so it comes in as 1.
    if (sameSize) {
        copy.Bind();
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, viewport[0], viewport[1], viewport[2], viewport[3]);
    } else {
        copy.GenerateClamped(GL_NEAREST);
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, viewport[0], viewport[1], viewport[2], viewport[3], 0);
    }
    if (glGetError() != GL_NO_ERROR) {
        // No copy (too large a window for a texture, say): every frame draws
        // the picture itself.
        copy.Reset();
        return;
    }
    for (int i = 0; i < 4; ++i)
        copyViewport[i] = viewport[i];
    copyDepth = pictureDepth;
    held = what;
    heldKey = key;
}

void cBackdrop::DrawCopy(bool behind) const
{
    // The copy on the whole viewport, texel i on pixel i: an identity
    // projection maps the quad from -1 to 1 on the viewport exactly. The
    // texel replaces the fragment's colour: white times the texel would be
    // the same, at a higher price per pixel.
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    const cTexelsAsTheyAre texelsAsTheyAre;
    // Behind what was drawn: the quad lies a hair in front of the picture's
    // depth, so it passes where the depth is still the picture's and fails
    // where anything nearer was drawn; it writes no depth.
    GLint depthFunction = GL_LESS;
    GLboolean depthWrites = GL_TRUE;
    float z = 0.0f;
    if (behind) {
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        z = 2.0f * (copyDepth - 1.0e-5f) - 1.0f;
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    copy.Bind();
    DrawOverViewport(z);
    if (behind) {
        glDepthFunc(static_cast<GLenum>(depthFunction));
        glDepthMask(depthWrites);
    }
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
}
