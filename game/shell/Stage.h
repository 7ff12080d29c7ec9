// SPDX-License-Identifier: GPL-3.0-or-later
// The base of every screen. Exactly one screen exists at a time; it draws one
// frame per Draw call, takes the keys, and when it is done it sets finished
// and leaves its result in fields of its own. SwitchStage (Shell.h) then
// destroys it and creates the next one; a screen never creates another.
#pragma once
#include "Audio.h"
#include "Controls.h"

class cParticleManager;
class cFont;

class cStage {
public:
    bool finished;                 // set by the screen when it is done; never cleared
    cParticleManager* particles;   // owned: room for 1000 particles, no effect loaded
    cFont* font;                   // owned: empty until the screen loads it
    RefPtr<AudioDevice> device;    // the screen's own reference to the audio device

    // Keeps a reference to device. soundVolume (0.0 to 1.0) is not kept: the
    // derived screens open their own sounds at it.
    cStage(RefPtr<AudioDevice> device, float soundVolume);
    // Runs after the derived destructor: frees particles, then font, then
    // lets the device go.
    virtual ~cStage();
    cStage(const cStage&) = delete;
    cStage& operator=(const cStage&) = delete;

    // One whole frame: clears, sets the model-view matrix, draws.
    virtual void Draw() = 0;
    // An ordinary key as GLUT gives it (Enter 13, Escape 27, space 32).
    virtual void Keyboard(unsigned char key, int x, int y) = 0;
    // A GLUT special key (GLUT_KEY_LEFT 100, GLUT_KEY_UP 101, ...).
    virtual void SpecialKey(int key, int x, int y) = 0;
    // A mouse press or a wheel step in the window; nothing by default.
    virtual void Mouse(const cClick& click) { (void)click; }
};
