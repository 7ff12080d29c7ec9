// SPDX-License-Identifier: GPL-3.0-or-later
// The help page: the picture "textures/Texte.jpg", which holds the whole help
// text, drawn as a sheet that leans back in front of the camera and ripples
// with a slow travelling wave (9 steps of a 90-step sine per second). Enter,
// space or Escape goes back to the menu.
#pragma once
#include <GL/gl.h>

#include <cstdint>

#include "GlObjects.h"
#include "Backdrop.h"
#include "Stage.h"

class cHelp : public cStage {
public:
    static constexpr int kWaveSteps = 90;
    static constexpr int kGridCells = 89; // the sheet is 89 x 89 cells

    float phase;                   // the wave's position in steps, 0 <= phase < 90
    float waveTable[kWaveSteps];   // 0.1 x sin(2 pi (k + 1) / 90): one period
    std::uint32_t lastTime;        // clock value at the previous frame
    cTexture pageTexture;          // "textures/Texte.jpg"
    cBackdrop background;          // "textures/Mousse.jpg" on its 7 x 7 quad

    cHelp(RefPtr<AudioDevice> device, float soundVolume);
    void Draw() override;
    void Keyboard(unsigned char key, int x, int y) override;
    void SpecialKey(int key, int x, int y) override;
    void Mouse(const cClick& click) override;
    ~cHelp() override;

    // Moves the wave on by the time since the previous call.
    void AdvanceWave(std::uint32_t now);

private:
    // The sheet with the wave at step i0, on the picture.
    void DrawSheet(int i0) const;
};
