// The end of a level set: the congratulations picture spins in the middle
// while explosions go off one after another at three places, each with a
// cannon shot, and one line under it says that Escape continues. The
// colour buffer is never cleared here, so the bursts paint
// over what lies behind them; every other burst at a place darkens instead of
// lighting. Only Escape leaves (to the level-set choice).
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

    cCongratulations(RefPtr<AudioDevice> device, float soundVolume);
    void Draw() override;
    // Escape (27) leaves; every other key, Enter and space included, does nothing.
    void Keyboard(unsigned char key, int x, int y) override;
    void SpecialKey(int key, int x, int y) override;
    void Mouse(const cClick& click) override;
    // Gives the next screen the game's additive blend function back.
    ~cCongratulations() override;
};
