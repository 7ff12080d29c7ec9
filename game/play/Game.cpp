#include "Game.h"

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

cGame::cGame(const std::string& setName, int levelIndex, RefPtr<AudioDevice> device, float soundVolume)
    : cStage(std::move(device), soundVolume), setName(setName.substr(0, 32)), levelIndex(levelIndex)
{
    font->Load("textures/Font.jpg", true);
}

void cGame::Draw() { DrawName(*font, ("Game: " + setName + " " + std::to_string(levelIndex)).c_str()); }

// Until the rules are written, Enter counts as the end of the set.
void cGame::Keyboard(unsigned char key, int, int)
{
    if (key == 13) {
        setCompleted = true;
        finished = true;
    } else if (key == 27) {
        setCompleted = false;
        finished = true;
    }
}

void cGame::SpecialKey(int, int, int) {}
