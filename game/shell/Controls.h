// SPDX-License-Identifier: GPL-3.0-or-later
// What the player's hands give the screens besides the keyboard: mouse
// clicks, and gamepad buttons and sticks turned into the keys the screens
// already answer. Nothing here knows GLUT's or SDL's types, so the mapping is
// tested without a window or a device.
#pragma once
#include <cstdint>

// A mouse press in the window: which button, where (pixels from the window's
// top left corner), and the window's size at the time.
struct cClick {
    enum class Button : std::uint8_t { Left, Middle, Right, WheelUp, WheelDown };
    Button button = Button::Left;
    int x = 0, y = 0;
    int width = 0, height = 0;
};

// The gamepad's buttons as the game names them (SDL's game controller
// layout: A at the bottom of the four face buttons, B at the right).
enum class PadButton : std::uint8_t {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, Up, Down, Left, Right, Other
};

// What a screen is handed for one gamepad press: an ordinary key (its
// Keyboard), a special key (its SpecialKey), or a wheel step (its Mouse,
// with the position at -1, -1: no place in the window).
struct cScreenInput {
    enum class Kind : std::uint8_t { Nothing, Key, Special, Wheel };
    Kind kind = Kind::Nothing;
    int code = 0;               // the key, or the special key's GLUT code
    cClick::Button wheel = cClick::Button::WheelUp;
};

// A gamepad press as the keyboard would give it: the d-pad is the arrows,
// A is Enter, B and Start are Escape, X undoes ('u'), Y asks for a hint
// ('h'), Back restarts (F2), the shoulders turn the wheel (the playing
// screen's camera: left back, right on).
cScreenInput PadInput(PadButton button);

// The left stick as a d-pad: a direction is pressed once the stick leans
// past half way towards it, and released when it comes back within a
// quarter, so that a stick held near the threshold does not chatter.
class cStickAsPad {
public:
    // Takes the stick's axes (SDL's range, -32768 to 32767, +y down) and
    // gives the direction newly pressed, or PadButton::Other for none.
    PadButton Move(int axisX, int axisY);

private:
    PadButton held = PadButton::Other;
};

// The camera keys '1' to '7' from the digit row of any keyboard layout: a
// digit as typed, or the character the same key gives without Shift on the
// French and Belgian AZERTY layouts (& é " ' ( - or § è, Latin-1 as GLUT
// passes them). Any other key comes back unchanged.
unsigned char LayoutDigit(unsigned char key);
