// SPDX-License-Identifier: GPL-3.0-or-later
// The display modes calbra-setup offers, and the "Resolution" setting it
// writes for the game: "WxH:D@R" in "./Ini/Options.ini", section "Options"
// (width and height in pixels; colour depth 0 for a window, else the bits
// per pixel of full-screen game mode; refresh rate in hertz, 0 for any), and
// beside it "FullScreen", 1 for full screen and 0 for a window, the key the
// game's F11 and Alt+Enter write.
#pragma once
#include <string>
#include <vector>

struct SetupMode {
    int width = 0;
    int height = 0;
    int depth = 0;
    int refresh = 0;
};

// A screen size with the refresh rates the display offers for it.
struct SetupResolution {
    int width = 0;
    int height = 0;
    std::vector<int> rates; // ascending, without duplicates; may be empty
};

// The modes the display reports (through SDL's video layer); empty when
// there is no display to ask.
std::vector<SetupMode> QueryDisplayModes();

// Common sizes that fit a screen of width x height, the screen's own
// included: used when the display reports no mode of its own.
std::vector<SetupMode> FallbackModes(int width, int height);

// The sizes of modes, largest first, each with its refresh rates.
std::vector<SetupResolution> GroupModes(const std::vector<SetupMode>& modes);

// The colour depths offered for full screen.
inline const std::vector<int> kSetupDepths = {16, 24, 32};

// "WxH:D@R".
std::string FormatResolution(const SetupMode& mode);

// Reads "WxH:D@R" strictly: four decimal numbers, width and height from 1 to
// 16384, depth 0 or one of the offered depths, refresh 0 to 1000, and
// nothing else; or "WxH" alone, a window of that size (depth and refresh 0).
// False for any other text.
bool ParseResolution(const std::string& text, SetupMode& mode);

// Writes the setting (creating "Ini/" when missing); false when it could not.
bool WriteResolution(const SetupMode& mode);

// The setting as stored now, when it is readable and configured.
bool ReadResolution(SetupMode& mode);

// The window the tool offers first when nothing is set yet: the largest of
// sizes that fits, with the window's title bar and borders, in a desktop
// area of availableWidth x availableHeight (the screen less its panels); the
// smallest size when none fits. A window, never full screen: it changes
// nothing on the display.
SetupMode FittingWindow(const std::vector<SetupResolution>& sizes, int availableWidth, int availableHeight);
