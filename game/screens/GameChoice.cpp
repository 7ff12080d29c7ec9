#include "GameChoice.h"

#include <GL/glu.h>

#include "Files.h"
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

cGameChoice::cGameChoice(RefPtr<AudioDevice> device, float soundVolume) : cStage(std::move(device), soundVolume)
{
    font->Load("textures/Font.jpg", true);
    std::vector<std::string> sets = FindFiles("./Levels", "*.niv");
    if (!sets.empty())
        setName = sets.front().substr(0, sets.front().size() - 4);
}

void cGameChoice::Draw() { DrawName(*font, ("Choice: " + setName).c_str()); }

void cGameChoice::Keyboard(unsigned char key, int, int)
{
    if ((key == 13 || key == 32) && !setName.empty()) {
        levelIndex = 0;
        setChosen = true;
        finished = true;
    } else if (key == 27) {
        setChosen = false;
        finished = true;
    }
}

void cGameChoice::SpecialKey(int, int, int) {}
