// SPDX-License-Identifier: GPL-3.0-or-later
// Sound files made in memory for the tests (the one WAV writer they share).
#pragma once
#include <string>

// A mono 16-bit 22050 Hz WAV file: a sine of frequency hertz at amplitude
// (0 to 1 of full scale) lasting milliseconds.
std::string MakeWav(int milliseconds, double frequency = 440.0, double amplitude = 0.5);
