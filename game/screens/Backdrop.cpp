#include "Backdrop.h"

#include <GL/glu.h>

#include "Random.h"
#include "Texture.h"

void LookAtOrigin(double distance)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, distance, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
}

int RandomBelow(int count) { return Rand() * count / (kRandMax + 1); }

cBackdrop::cBackdrop()
    : texture(LoadTexture("textures/Mousse.jpg", false, false)),
      list(MakeQuadList(static_cast<GLuint>(texture), 7.0f, 7.0f))
{
}

cBackdrop::~cBackdrop()
{
    glDeleteLists(list, 1);
    if (texture != -1) {
        GLuint name = static_cast<GLuint>(texture);
        glDeleteTextures(1, &name);
    }
}

void cBackdrop::Draw() const
{
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -1.8f);
    glCallList(list);
    glPopMatrix();
}
