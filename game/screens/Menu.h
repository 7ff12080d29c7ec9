// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu: a four-sided prism with one entry picture on each side face
// turns about the vertical axis in front of the foam background; the face in
// front is the current entry. The left and right arrows turn it by a quarter
// turn in 1000 ms, Enter or space confirms the entry at rest, Escape brings
// the quit face to the front at once. Explosions go off one after another at
// three places in front of the background.
#pragma once
#include <GL/gl.h>

#include <cstdint>

#include "GlObjects.h"
#include "Backdrop.h"
#include "Stage.h"

class cParticleSystem;

// The menu's entries, in the order of the prism's faces; the one confirmed
// tells SwitchStage which screen comes next.
enum class MenuChoice : std::uint8_t { Play = 0, Options = 1, Help = 2, Quit = 3 };

class cMenu : public cStage {
public:
    cTexture faceTextures[4];        // "Partie", "Options", "Aide", "Quitter", in entry order
    cBackdrop background;            // "textures/Mousse.jpg" on its 7 x 7 quad
    cDisplayList prismList;              // the four textured side faces
    std::uint32_t turnStart;         // clock value at which the running turn began
    std::int8_t turnDirection;       // 0 at rest, +1 forward (right arrow), -1 backward (left arrow)
    cParticleSystem* explosion;      // "Explosion" of "Ini/Menu.ini", or none
    RefPtr<OutputStream> cloakSound; // "./Wavs/cloak.wav", a turn begins
    RefPtr<OutputStream> escapeSound; // "./Wavs/pop.wav", Escape selects quit
    // The entry in front at rest; during a turn the entry it started from.
    // A MenuChoice stored as its number: 0 play, 1 options, 2 help, 3 quit.
    std::uint8_t choice;
    // The entry chosen, as SwitchStage reads it.
    MenuChoice Choice() const { return static_cast<MenuChoice>(choice); }

    cMenu(RefPtr<AudioDevice> device, float soundVolume);
    void Draw() override;
    void Keyboard(unsigned char key, int x, int y) override;
    void SpecialKey(int key, int x, int y) override;
    void Mouse(const cClick& click) override;
    ~cMenu() override;

    // The prism's angle about +y in degrees at the clock value now; ends a
    // turn that has run for more than 1000 ms (choice moves on by one).
    float TurnAngle(std::uint32_t now);

private:
    // The prism turned by angle degrees about +y, leaning forward.
    void DrawPrism(float angle) const;
};
