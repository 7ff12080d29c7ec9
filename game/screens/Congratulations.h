// The end of a level set: Escape goes to the level-set choice.
#pragma once
#include "Stage.h"

class cCongratulations : public cStage {
public:
    cCongratulations(RefPtr<AudioDevice> device, float soundVolume);
    void Draw() override;
    void Keyboard(unsigned char key, int x, int y) override;
    void SpecialKey(int key, int x, int y) override;
};
