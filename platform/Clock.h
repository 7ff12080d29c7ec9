// SPDX-License-Identifier: GPL-3.0-or-later
// The game's only clock. Every animation, move and particle uses differences
// of it, so tests can freeze it and move it forward to drive screens exactly.
#pragma once
#include <cstdint>

// Milliseconds from a monotonic clock, as an unsigned 32-bit number that wraps.
std::uint32_t timeGetTime();

// Test controls: from ClockFreeze on, timeGetTime returns the value set here
// and moves only through ClockAdvance; ClockRelease returns to the real clock.
void ClockFreeze(std::uint32_t milliseconds);
void ClockAdvance(std::uint32_t milliseconds);
void ClockRelease();
