// The main menu: the arrows turn through the entries, Enter or space confirms,
// Escape selects quit.
#pragma once
#include <cstdint>

#include "Stage.h"

class cMenu : public cStage {
public:
    std::uint8_t choice = 0; // 0 play, 1 options, 2 help, 3 quit; read by SwitchStage

    cMenu(RefPtr<AudioDevice> device, float soundVolume);
    void Draw() override;
    void Keyboard(unsigned char key, int x, int y) override;
    void SpecialKey(int key, int x, int y) override;
};
