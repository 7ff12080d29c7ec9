// The ordinary keys the screens answer, as GLUT gives them to Keyboard.
#pragma once

namespace keys {

inline constexpr unsigned char BackSpace = 8;
inline constexpr unsigned char Enter = 13;
inline constexpr unsigned char Escape = 27;
inline constexpr unsigned char Space = 32;

} // namespace keys
