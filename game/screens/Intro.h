// The intro: Enter, Escape or space ends it.
#pragma once
#include "Stage.h"

class cIntro : public cStage {
public:
    cIntro(RefPtr<AudioDevice> device, float soundVolume);
    void Draw() override;
    void Keyboard(unsigned char key, int x, int y) override;
    void SpecialKey(int key, int x, int y) override;
};
