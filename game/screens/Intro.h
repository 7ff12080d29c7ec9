// SPDX-License-Identifier: GPL-3.0-or-later
// The first screen: on black, an author-credit picture and a presentation
// picture fade in and out, each announced by a gunshot and the "Intro" burst;
// then the title fades in with the "Intro2" and "Intro3" effects and a
// spinning "Press space key", and stays. "Version 1.1" sits in the lower
// right corner throughout. Enter, Escape or space ends it at any moment.
//
// The sequence, by the clock (elapsed = now - phaseStart):
//   phase 0  black pause, 500 ms; then gunshot, "Intro", picture 0
//   phase 1  fade in, 3500 ms (alpha = elapsed / 3500)
//   phase 2  fade out, 1500 ms (alpha = 1 - elapsed / 1500); after picture 0
//            back to phase 1 with picture 1, gunshot and "Intro"; after
//            picture 1 on to phase 3 with "Intro2", "Intro3" and the prompt
//   phase 3  the title fades in, 3600 ms (alpha = elapsed / 3600)
//   phase 4  rest, for ever
// Time that runs over the end of phases 0 to 2 carries into the next phase;
// phase 4 keeps counting from the start of phase 3 (the prompt's angle).
#pragma once
#include <GL/gl.h>

#include <cstdint>

#include "GlObjects.h"
#include "Stage.h"

class cIntro : public cStage {
public:
    cTexture pictures[3];               // credit, presentation, title; missing ones hold none
    cDisplayList pictureLists[3];       // each a 2 x 1 quad centred on the origin
    bool picturesLoaded = false;        // the pictures and their lists are in
    bool drawnBefore = false;           // a frame has been drawn
    std::int32_t pictureIndex;     // the picture shown, 0 to 2
    std::int32_t phase;            // 0 to 4, see above
    std::uint32_t phaseStart;      // clock value at which the phase began
    float alpha;                   // opacity of the picture shown
    const char* message;           // "Press space key"
    bool showMessage;              // the prompt is drawn (from phase 3 on)
    RefPtr<OutputStream> magSound; // "./Wavs/44mag.wav", the gunshot

    cIntro(RefPtr<AudioDevice> device, float soundVolume);
    void Draw() override;
    // Enter (13), Escape (27) and space (32) end the intro; other keys do nothing.
    void Keyboard(unsigned char key, int x, int y) override;
    void SpecialKey(int key, int x, int y) override;
    void Mouse(const cClick& click) override;
    ~cIntro() override;

private:
    // Advances the sequence by at most one phase; returns the time elapsed
    // in the phase that runs after it.
    std::uint32_t Advance(std::uint32_t now);
    // Loads the three pictures and their quads.
    void LoadPictures();
    // Starts an effect of "Ini/Intro.ini" with its own duration; an effect
    // the file lacks is skipped.
    void StartEffect(const char* name);
};
