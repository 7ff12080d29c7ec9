// SPDX-License-Identifier: GPL-3.0-or-later
// The options: five entries one under the other - the music volume, the sound
// volume (each on a scale from 0 to 10 with a particle mark under the current
// value), the dead-end warning on or off, the reset of all level progress
// (with the records and the levels in progress), and the way back to the menu. The
// up and down arrows select an entry, left and right move a scale, Enter or
// space acts. A volume change is heard at once: the music that plays follows
// the music scale (stopped at 0, started again when it leaves 0), and this
// screen's own sound plays at the new sound volume. Both volumes are stored
// whenever the screen is left. The reset asks "Are you sure ?" and deletes
// "./Ini/Niveaux.ini" on Y.
#pragma once
#include <GL/gl.h>

#include <cstdint>

#include "GlObjects.h"
#include "Backdrop.h"
#include "Settings.h"
#include "Stage.h"

class cParticleSystem;

class cOptions : public cStage {
public:
    std::uint16_t musicTenths;        // the music scale, 0 to 10
    std::uint16_t soundTenths;        // the sound scale, 0 to 10
    std::uint16_t entry;              // 0 music, 1 sound, 2 reset, 3 back, 4 dead-end warning
    bool deadEndWarning;              // the dead-end warning's choice, stored on leaving
    cBackdrop background;             // "textures/Mousse.jpg" on its 7 x 7 quad
    cDisplayList panelList;               // darkens what lies behind the question
    cSettings* settingsStore;         // the game's settings, not owned
    RefPtr<OutputStream> tutSound;    // "./Wavs/tut.wav"
    RefPtr<OutputStream> musicStream; // the music that plays, or empty
    cParticleSystem* optionEffect;    // "Option" of "Ini/OptionsPS.ini", or none
    bool askingReset;                 // "Are you sure ?" is shown

    cOptions(RefPtr<AudioDevice> device, cSettings* settingsStore, RefPtr<OutputStream> musicStream,
             float soundVolume);
    void Draw() override;
    void Keyboard(unsigned char key, int x, int y) override;
    void SpecialKey(int key, int x, int y) override;
    void Mouse(const cClick& click) override;
    ~cOptions() override;

private:
    // The four entries and the two scales, additively on what lies behind.
    void DrawText() const;
    // Stores both volumes, saves them and finishes the screen.
    void StoreAndLeave();
    // Enter, Space, left or right on the dead-end warning.
    void ToggleWarning();
    void MusicDown();
    void MusicUp();
    void SoundDown();
    void SoundUp();
};
