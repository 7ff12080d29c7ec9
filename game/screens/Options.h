// The options: the volumes and the reset of the progress; Escape goes back to
// the menu.
#pragma once
#include "Settings.h"
#include "Stage.h"

class cOptions : public cStage {
public:
    cOptions(RefPtr<AudioDevice> device, cSettings* settings, RefPtr<OutputStream> music, float soundVolume);
    void Draw() override;
    void Keyboard(unsigned char key, int x, int y) override;
    void SpecialKey(int key, int x, int y) override;

    cSettings* settings;
    RefPtr<OutputStream> music;
};
