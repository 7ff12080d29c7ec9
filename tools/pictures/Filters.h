// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-picture operations: blurs and the lighting of height fields.
#pragma once
#include "Canvas.h"

namespace pictures {

// Approximately Gaussian blur of standard deviation sigma pixels (three box
// passes). wrap: the picture tiles, so the blur wraps around its edges.
void Blur(Field& f, float sigma, bool wrap = false);
void Blur(Image& img, float sigma, bool wrap = false);

// The direction a light shines from, in picture terms: x to the right, y
// down the picture, z out of the picture towards the viewer.
struct Light {
    float x = -0.5f, y = -0.6f, z = 0.62f;
    Light() = default;
    Light(float lx, float ly, float lz);
};

// Lighting of a height field (heights in pixels of relief times depth):
// diffuse term relative to a flat surface (1 = as lit as flat ground, more
// on slopes facing the light), plus a specular term, per pixel.
struct Shading {
    Field diffuse, specular;
};
Shading Shade(const Field& height, float depth, const Light& light, float shininess, bool wrap);

} // namespace pictures
