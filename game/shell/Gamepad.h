// SPDX-License-Identifier: GPL-3.0-or-later
// Gamepads through SDL's game controller API: every controller SDL knows
// (its built-in mappings, SDL_GAMECONTROLLERCONFIG), plugged in before the
// game starts or while it runs, feeds the same presses.
#pragma once
#include "Controls.h"

// Starts SDL's game controller subsystem; false when it cannot start (the
// game then plays without gamepads). Where no udev daemon runs, SDL is told
// to find the pads under /dev/input itself. Safe to call again.
bool OpenGamepads();

// Takes what the controllers did since the last call: opens controllers
// newly plugged in, closes those pulled out, and hands each button press
// (and each stick lean past its threshold) to deliver, in order. Allocates
// nothing once the controllers are open.
void PollGamepads(void (*deliver)(PadButton button));

// Closes every controller and the subsystem.
void CloseGamepads();
