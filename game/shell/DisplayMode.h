// SPDX-License-Identifier: GPL-3.0-or-later
// The display mode the game opens, from "./Ini/Options.ini", section
// "Options", key "Resolution": "WxH:D@R" (width and height in pixels, colour
// depth in bits, refresh rate in hertz). Width 0: not configured. Depth 0: a
// window. Any other depth: full screen (GLUT game mode). A refresh rate below
// 2: none requested. A width or height of 0 or less is no size at all: the
// game is not configured and the setup tool is offered.
//
// Beside it, the same section holds "FullScreen" (1 or 0), the choice the
// player last made with F11 or Alt+Enter (and that the setup tool writes with
// the mode), and "SwapInterval" (1, the default: frames follow the display's
// refresh; 0: drawn back to back).
#pragma once
#include <string>

struct cDisplayMode {
    int width = 0;
    int height = 0;
    int depth = 0;
    int refresh = 0;

    bool Configured() const { return width > 0 && height > 0; }
    bool Windowed() const { return depth == 0; }
};

// The setting's text as stored, at most 19 characters; "0x0:0@0" when the
// file or the key is missing.
std::string ReadDisplayModeText();

// Reads "%dx%d:%d@%d" from the start of text: the fields read in order until
// the text stops matching; a field not read counts as 0. A number too large
// for an int is held at the int's limit.
cDisplayMode ParseDisplayMode(const std::string& text);

// The GLUT game-mode string for a full-screen mode: the text as read when a
// refresh rate of 2 or more was read, else "WxH:D".
std::string GameModeString(const std::string& text, const cDisplayMode& mode);

// The size of the window for a windowed mode on a screen of screenWidth x
// screenHeight pixels: the configured size, each side held to the screen's
// (a window larger than the screen can never be seen whole, and an absurd
// size would ask the OpenGL driver for pictures beyond its limits), and
// raised to kMinWindowWidth x kMinWindowHeight. A screen side of 0 or less
// (unknown) holds nothing.
cDisplayMode FitWindowToScreen(const cDisplayMode& mode, int screenWidth, int screenHeight);

// The smallest window the game draws in: its texts stay readable, and the
// window manager is asked to allow no smaller one.
inline constexpr int kMinWindowWidth = 320;
inline constexpr int kMinWindowHeight = 240;

// "FullScreen" as stored; fallback when the file or the key is missing.
bool ReadFullScreen(bool fallback);
// Stores "FullScreen" as 1 or 0; false when the file cannot be written.
bool WriteFullScreen(bool fullScreen);
// "SwapInterval": 1 (also when missing) or 0.
int ReadSwapInterval();
