// SPDX-License-Identifier: GPL-3.0-or-later
// Lettering and framed plaques for the titles, menu faces and help page.
#pragma once
#include <string>

#include "Canvas.h"
#include "Filters.h"
#include "Painters.h"
#include "Text.h"

namespace pictures {

// A line of text as a coverage mask the size of the picture, centred on cx
// with its capital letters centred on cy. The size shrinks if the line would
// be wider than maxWidth. Returns the size used in style.
Field TextLine(int w, int h, FontFace& face, const std::string& text, float cx, float cy, TextStyle& style,
               float maxWidth);

// Vertical extent of the ink of a mask (rows with coverage), for gradients.
void InkRows(const Field& mask, float& top, float& bottom);

// Fills the mask's shape with a gradient from top to bottom, rounded and lit
// like polished metal or enamel, over the picture.
void MetalFill(Image& img, const Field& mask, const Gradient& colours, float bevel, float depth, const Light& light,
               float shine = 0.8f);

// Adds a soft glow of the mask around it; darkens under a shifted copy of it.
void Glow(Image& img, const Field& mask, float sigma, const Colour& colour, float strength);
void Shadow(Image& img, const Field& mask, float dx, float dy, float sigma, float strength);

// A field of a shape given by its signed distance function of (x, y).
template <class Sd>
Field Shape(int w, int h, Sd&& sd) {
    Field f(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) f.at(x, y) = Clamp01(0.5f - sd(float(x) + 0.5f, float(y) + 0.5f));
    return f;
}

// A framed plaque filling the picture: a bevelled metal frame of the given
// width round a panel whose colour runs from inner (middle) to outer
// (edges), with a fine grain. Returns the panel's mask (inside the frame).
Field Plaque(Image& img, float frame, const Gradient& frameMetal, const Colour& inner, const Colour& outer,
             uint32_t seed);

} // namespace pictures
