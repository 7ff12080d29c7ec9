// SPDX-License-Identifier: GPL-3.0-or-later
// The game's one process-wide random generator: whole numbers 0 to 32767.
// Rand and SRand play the role of the C library's rand and srand, with the
// same 15-bit range on every platform, so a seed gives the same sequence
// everywhere and tests can reproduce any draw.
#pragma once

constexpr int kRandMax = 32767;

int Rand();
void SRand(unsigned seed);

// A random whole number from 0 to count - 1 from the generator above:
// Rand() x count / 32768, in integer division (0 when count is not positive).
int RandomBelow(int count);
