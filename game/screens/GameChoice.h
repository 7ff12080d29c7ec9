// The choice of a level set: Enter or space starts the shown set, Escape goes
// back to the menu.
#pragma once
#include <string>

#include "Stage.h"

class cGameChoice : public cStage {
public:
    bool setChosen = false; // a game starts (true) or back to the menu (false)
    int levelIndex = -1;    // the level to start at, when setChosen
    std::string setName;    // the set's file name without ".niv", when setChosen

    cGameChoice(RefPtr<AudioDevice> device, float soundVolume);
    void Draw() override;
    void Keyboard(unsigned char key, int x, int y) override;
    void SpecialKey(int key, int x, int y) override;
};
