// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a level set: the congratulations picture spins in the middle
// while explosions go off one after another at three places, each with a
// cannon shot, and one line under it says how to continue. The colour
// buffer is never cleared here, so the bursts paint over what lies behind
// them and leave trails; every other burst at a place darkens instead of
// lighting. What was on the screen when it opened comes back a little every
// frame, so trails fade and darkened places recover instead of piling up
// into black blots. Escape, Enter and Space leave (to the level-set choice).
#pragma once
#include <GL/gl.h>

#include <cstdint>

#include "GlObjects.h"
#include "Stage.h"

class cParticleSystem;

class cCongratulations : public cStage {
public:
    cTexture pictureTexture;          // "textures/Félicitations.jpg"
    cDisplayList pictureList;             // the picture on a 1 x 0.5 quad
    cParticleSystem* explosion;       // "Explosion" of "Ini/Congratulations.ini", or none
    // One per burst place (x = 0.9, 0, -0.9), flipped at each burst there:
    // 1 the burst adds light, 0 it darkens. They start as 0, 1, 0.
    std::uint16_t blendToggles[3];
    RefPtr<OutputStream> cannonSound; // "./Wavs/cannon.wav"
    // The window as the screen found it, taken at the first frame; none when
    // the copy could not be made (nothing then comes back).
    cTexture openingView;
    bool openingTaken = false;
    GLint openingSize[2] = {0, 0}; // the viewport's width and height when it was taken
    std::uint32_t lastTime = 0; // clock at the previous frame

    cCongratulations(RefPtr<AudioDevice> device, float soundVolume);
    void Draw() override;
    // Escape (27), Enter (13) and Space (32) leave; every other key does nothing.
    void Keyboard(unsigned char key, int x, int y) override;
    void SpecialKey(int key, int x, int y) override;
    void Mouse(const cClick& click) override;
    // Gives the next screen the game's additive blend function back.
    ~cCongratulations() override;

    // Half of what the bursts changed fades back to the opening view within
    // this many milliseconds.
    static constexpr float kRecoveryHalfLifeMs = 450.0f;

private:
    // Takes the opening view (first frame), else lays it over the window
    // with the share of the elapsed time's recovery.
    void RecoverOpeningView();
};
