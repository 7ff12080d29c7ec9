// The help page: Enter, Escape or space goes back to the menu.
#pragma once
#include "Stage.h"

class cHelp : public cStage {
public:
    cHelp(RefPtr<AudioDevice> device, float soundVolume);
    void Draw() override;
    void Keyboard(unsigned char key, int x, int y) override;
    void SpecialKey(int key, int x, int y) override;
};
