// SPDX-License-Identifier: GPL-3.0-or-later
// The two volumes of the game, kept in "./Ini/Options.ini" as whole levels
// 0-10 (sections "Music" and "Sound", key "Volume"); volume = level x 0.1.
// Beside them the player's choices in section "Options": "DeadEndWarning"
// (1 or 0, default 1), whether the playing screen says so when a slide
// leaves a level that can no longer be solved, and what the game does when
// it ends.
#pragma once
#include <cstdint>

inline constexpr const char* kOptionsFile = "./Ini/Options.ini";

class cSettings {
public:
    float musicVolume;
    float soundVolume;
    bool deadEndWarning;

    // Reads both levels; a missing file, section or key gives level 10.
    cSettings();

    float GetMusicVolume() const { return musicVolume; }
    float GetSoundVolume() const { return soundVolume; }
    void SetMusicVolume(std::uint16_t level);
    void SetSoundVolume(std::uint16_t level);

    // Writes both levels back to the file, and the choices that differ
    // from what the file holds.
    void Save() const;
};

// The stored dead-end warning choice: true unless the file holds 0.
bool ReadDeadEndWarning();
// The playing screen's camera (keys "1" to "7"), kept from one set and one
// run to the next as key "Camera" of section "Options": 1 when the file or
// the key is missing or holds anything but a digit from 1 to 7.
int LoadCameraMode();
// Writes the mode (1 to 7) to the file; other values are not written.
void SaveCameraMode(int mode);

// Key "OpenManualOnQuit" of section "Options": whether quitting opens the
// manual (the home page) in the browser. 1 or missing: it does; 0: it does
// not. Any other whole number counts as 1.
bool ReadOpenManualOnQuit();
// Writes the key as 1 or 0; false when the file could not be written.
bool WriteOpenManualOnQuit(bool open);
