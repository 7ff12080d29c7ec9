// SPDX-License-Identifier: GPL-3.0-or-later
// The ordinary keys the screens answer, as GLUT gives them to Keyboard.
#pragma once

namespace keys {

inline constexpr unsigned char BackSpace = 8;
// Ctrl+Y, as GLUT gives it: the letter's place in the alphabet.
inline constexpr unsigned char CtrlY = 25;
inline constexpr unsigned char Enter = 13;
inline constexpr unsigned char Escape = 27;
inline constexpr unsigned char Space = 32;

} // namespace keys
