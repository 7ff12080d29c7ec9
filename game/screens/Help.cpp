#include "Help.h"

#include <GL/glu.h>

#include "Font.h"

namespace {
// Until the real screen is written: its name on a cleared screen.
void DrawName(const cFont& font, const char* name)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 4.375, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glScalef(0.4f, 0.4f, 0.4f);
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_BLEND);
    font.Print(name, 0, true);
    glDisable(GL_BLEND);
}
} // namespace

cHelp::cHelp(RefPtr<AudioDevice> device, float soundVolume) : cStage(std::move(device), soundVolume)
{
    font->Load("textures/Font.jpg", true);
}

void cHelp::Draw() { DrawName(*font, "Help"); }

void cHelp::Keyboard(unsigned char key, int, int)
{
    if (key == 13 || key == 27 || key == 32)
        finished = true;
}

void cHelp::SpecialKey(int, int, int) {}
