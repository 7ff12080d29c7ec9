// SPDX-License-Identifier: GPL-3.0-or-later
// Procedural noise for materials, clouds and smoke. Every function is a pure
// function of its arguments and seed, so a picture comes out the same each run.
#pragma once
#include <cstdint>

namespace pictures {

uint32_t Hash(int x, int y, int z, uint32_t seed);
// A uniform value in [0, 1) for a lattice point.
float HashUnit(int x, int y, int z, uint32_t seed);

// Gradient noise in about [-1, 1]. The 2D form repeats every periodX by
// periodY lattice cells (0 = no repeat), so pictures built from it tile.
float Noise2(float x, float y, int periodX, int periodY, uint32_t seed);
float Noise3(float x, float y, float z, uint32_t seed);

// Sums of octaves (each twice the frequency and gain times the amplitude),
// normalised to about [-1, 1]. With a period, each octave repeats within it.
float Fbm2(float x, float y, int octaves, int period, uint32_t seed, float gain = 0.5f);
float Fbm3(float x, float y, float z, int octaves, uint32_t seed, float gain = 0.5f);

// Cellular noise: distances to the nearest and second nearest of one jittered
// point per lattice cell, and an id of the nearest cell; repeats
// every period cells.
struct Cells {
    float f1 = 0, f2 = 0;
    uint32_t id = 0;
    float cx = 0, cy = 0; // position of the nearest point
};
Cells Worley2(float x, float y, int period, uint32_t seed, float jitter = 0.9f);

} // namespace pictures
