// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings.h"

#include "Ini.h"

#include <cmath>
#include <string>

namespace {

// Turns the player's stored choices into values the game uses and back again, through the profile
// calls on one options file. A cSettings object reads its three fields when constructed, and
// changes to them reach the file only through Save. The camera mode and the manual choice bypass
// the object and go straight to the file.
constexpr float kLevelStep = 0.1f;

float ReadVolume(const char* section)
{
    unsigned level = static_cast<unsigned>(GetPrivateProfileIntA(section, "Volume", 10, kOptionsFile));
    return static_cast<float>(level) * kLevelStep;
}

void WriteVolume(const char* section, float volume)
{
    // Rounds because the level was multiplied by an inexact 0.1: a product slightly under 7 must
    // be stored as 7, not cut to 6.
    long level = std::lround(volume * 10.0f);
    WritePrivateProfileStringA(section, "Volume", std::to_string(level).c_str(), kOptionsFile);
}

} // namespace

bool ReadDeadEndWarning()
{
    return GetPrivateProfileIntA("Options", "DeadEndWarning", 1, kOptionsFile) != 0;
}

cSettings::cSettings()
    : musicVolume(ReadVolume("Music")), soundVolume(ReadVolume("Sound")), deadEndWarning(ReadDeadEndWarning())
{
}

void cSettings::SetMusicVolume(std::uint16_t level)
{
    musicVolume = static_cast<float>(level) * kLevelStep;
}

void cSettings::SetSoundVolume(std::uint16_t level)
{
    soundVolume = static_cast<float>(level) * kLevelStep;
}

void cSettings::Save() const
{
    WriteVolume("Music", musicVolume);
    WriteVolume("Sound", soundVolume);
    // A missing key reads as true, so an unchanged default adds no key to the file.
    if (deadEndWarning != ReadDeadEndWarning())
        WritePrivateProfileStringA("Options", "DeadEndWarning", deadEndWarning ? "1" : "0", kOptionsFile);
}

int LoadCameraMode()
{
    const int mode = static_cast<int>(GetPrivateProfileIntA("Options", "Camera", 1, kOptionsFile));
    return mode >= 1 && mode <= 7 ? mode : 1;
}

void SaveCameraMode(int mode)
{
    if (mode >= 1 && mode <= 7)
        WritePrivateProfileStringA("Options", "Camera", std::to_string(mode).c_str(), kOptionsFile);
}

bool ReadOpenManualOnQuit()
{
    return GetPrivateProfileIntA("Options", "OpenManualOnQuit", 1, kOptionsFile) != 0;
}

bool WriteOpenManualOnQuit(bool open)
{
    return WritePrivateProfileStringA("Options", "OpenManualOnQuit", open ? "1" : "0", kOptionsFile);
}
