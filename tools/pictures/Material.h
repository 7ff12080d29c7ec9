// SPDX-License-Identifier: GPL-3.0-or-later
// Shared steps of the material pictures (floors, walls, crates, brick): a
// surface is painted as colour, relief and gloss, then lit once.
#pragma once
#include "Canvas.h"
#include "Filters.h"
#include "Noise.h"
#include "Recipe.h"

namespace pictures {

struct Surface {
    Image albedo;   // colour of the material
    Field height;   // relief, 0 (deep) to 1 (high)
    Field gloss;    // 0 matt to 1 polished
    Image glow;     // light the material gives off itself
    Surface(int w, int h) : albedo(w, h), height(w, h), gloss(w, h), glow(w, h) {}
};

struct Lighting {
    Light light;
    float depth = 6;       // how strongly the relief shows
    float ambient = 0.35f; // light in the shadows
    float shininess = 40;
    float specular = 0.6f;
    bool wrap = true;      // the picture tiles
};

// The finished picture's tone, from the recipe: "saturation" scales each
// pixel's distance from its grey, "tint" (#rrggbb) multiplies it, "gain"
// scales it. Floors, walls, crates and balls take them, so that every
// picture of a kind keeps its place in brightness and hue beside the others.
void ApplyTone(const Recipe& r, Image& img);

// Lights the surface: colour x (ambient + diffuse) + gloss x specular + glow.
Image Finish(const Surface& s, const Lighting& l);

// Noise over a tiling picture: u, v in [0, 1) across it, period repeats of the
// base lattice across the picture.
inline float TileFbm(float u, float v, int period, int octaves, uint32_t seed, float gain = 0.5f) {
    return Fbm2(u * float(period), v * float(period), octaves, period, seed, gain);
}

// The relief of a bevelled edge: 0 on the edge, rising to 1 at distance width.
inline float BevelProfile(float distance, float width) {
    float t = Clamp01(distance / width);
    return std::sqrt(t * (2 - t)); // a quarter circle: rounded edges
}

} // namespace pictures
