// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sign.h"

#include <cmath>

#include "Noise.h"
#include "Shapes.h"

namespace pictures {

// Builds metal lettering and framed panels by passing coverage masks between steps. TextLine draws
// one line into a mask the size of the picture, and Shadow, Glow and MetalFill each paint through
// such a mask, blurring copies so the mask can be reused. They act on whatever the image already
// holds, so shadow and glow go before the fill if the letters are to stay unaffected. Plaque
// overwrites the whole image and so comes before any lettering; it returns the panel's mask.
Field TextLine(int w, int h, FontFace& face, const std::string& text, float cx, float cy, TextStyle& style,
               float maxWidth) {
    float advance = face.Advance(text, style);
    // Size and tracking shrink by the same ratio: 800 wide with a limit of 600 scales both by
    // 0.75. The style is the caller's own object, so it stays reduced for later lines drawn with
    // it.
    if (advance > maxWidth) {
        style.size *= maxWidth / advance;
        style.tracking *= maxWidth / advance;
    }
    float cap = face.CapHeight(style);
    Field mask(w, h);
    face.DrawCentred(mask, text, cx, cy + cap / 2, style);
    return mask;
}

// Finds the rows holding visible ink, with bottom one past the last. One pixel above 0.1 settles a
// row, hence the break.
void InkRows(const Field& mask, float& top, float& bottom) {
    top = float(mask.height);
    bottom = 0;
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            if (mask.at(x, y) > 0.1f) {
                top = std::min(top, float(y));
                bottom = std::max(bottom, float(y + 1));
                break;
            }
    // A mask without ink leaves top at the height and bottom at 0; falling back to the full height
    // keeps the division in MetalFill off a zero or negative span.
    if (bottom <= top) {
        top = 0;
        bottom = float(mask.height);
    }
}

void MetalFill(Image& img, const Field& mask, const Gradient& colours, float bevel, float depth, const Light& light,
               float shine) {
    float top, bottom;
    InkRows(mask, top, bottom);
    Field height = mask;
    Blur(height, bevel);
    // Keep the rounding inside the letters: the edge is lowest, the middle highest.
    for (size_t i = 0; i < height.v.size(); ++i) height.v[i] = std::min(height.v[i], mask.v[i]) * 1.f;
    Shading s = Shade(height, depth, light, 30, false);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            float a = mask.at(x, y);
            if (a <= 0) continue;
            // The gradient spans the ink rather than the picture: for ink rows 20 to 59, t runs
            // from 0.0125 to 0.9875. Fainter rows outside the span can fall slightly below 0 or
            // above 1.
            float t = (float(y) + 0.5f - top) / (bottom - top);
            Colour c = colours(t) * (0.5f + 0.55f * s.diffuse.at(x, y)) + Colour(shine * s.specular.at(x, y));
            img.at(x, y) = Mix(img.at(x, y), c, a);
        }
}

void Glow(Image& img, const Field& mask, float sigma, const Colour& colour, float strength) {
    Field g = mask;
    Blur(g, sigma);
    img.Add(g, colour, strength);
}

void Shadow(Image& img, const Field& mask, float dx, float dy, float sigma, float strength) {
    Field s(mask.width, mask.height);
    // Sampling back by (dx, dy) moves the shape forward, so positive offsets throw the shadow
    // right and down.
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) s.at(x, y) = mask.Bilinear(float(x) + 0.5f - dx, float(y) + 0.5f - dy, false);
    Blur(s, sigma);
    img.Darken(s, strength);
}

Field Plaque(Image& img, float frame, const Gradient& frameMetal, const Colour& inner, const Colour& outer,
             uint32_t seed) {
    const int w = img.width, h = img.height;
    float hw = float(w) / 2, hh = float(h) / 2;
    Field panel(w, h), height(w, h);
    Image base(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // Distance in from the picture's edge and from the panel's edge.
            float fromEdge = std::min({px, float(w) - px, py, float(h) - py});
            // The distance is negated to be positive inside the panel; adding 0.5 and clamping
            // then gives an edge one pixel wide, with half coverage on the boundary.
            float inPanel = -SdRoundBox(px, py, hw, hh, hw - frame, hh - frame, frame * 0.35f);
            float p = Clamp01(inPanel + 0.5f);
            panel.at(x, y) = p;
            float u = px / float(w) - 0.5f, v = py / float(h) - 0.5f;
            // The noise changes fifteen times faster across than down, which draws the grain out
            // into vertical streaks.
            float grain = Fbm2(px / 6.f, py / 90.f, 3, 0, seed + 1);
            float cloud = Fbm2(px / 180.f, py / 180.f, 4, 0, seed + 2);
            Colour panelColour = Mix(inner, outer, Clamp01(std::sqrt(u * u * 1.2f + v * v * 2.2f) * 1.4f)) *
                                 (0.94f + 0.05f * grain + 0.08f * cloud);
            // The frame: a rounded moulding with a groove in its middle.
            // 0 at the picture's edge, 1 where the frame meets the panel.
            float across = Clamp01(fromEdge / std::max(1.f, fromEdge + std::max(0.f, -inPanel)));
            // The profile is 0.2 at both edges of the frame and would peak at 1 in the middle,
            // where the groove cuts it to 0.65, leaving a ridge on either side.
            float moulding = std::sin(across * 3.14159f) * 0.8f + 0.2f;
            float groove = std::exp(-std::pow((across - 0.5f) / 0.12f, 2.f)) * 0.35f;
            Colour frameColour = frameMetal(Clamp01(v + 0.5f)) * (0.95f + 0.08f * grain);
            base.at(x, y) = Mix(frameColour, panelColour, p);
            height.at(x, y) = Mix((moulding - groove) * 0.6f + 0.4f, 0.1f, p);
        }
    // Relief shading needs the finished height field, so the unlit colours wait in base until this
    // second pass.
    Shading s = Shade(height, frame * 0.9f, Light(-0.4f, -0.6f, 0.7f), 30, false);
    for (size_t i = 0; i < img.px.size(); ++i) {
        float p = panel.v[i];
        // Panel coverage fades the lighting to 1 and the highlight to 0, so the relief shows on
        // the frame only.
        float lit = Mix(0.5f + 0.6f * s.diffuse.v[i], 1.f, p);
        // The panel lies in the frame's shadow along its upper and left edges.
        img.px[i] = base.px[i] * lit + Colour(0.7f * s.specular.v[i] * (1 - p));
    }
    // The frame casts a soft shadow onto the panel, down and to the right.
    Field cast(w, h);
    // The shadow is the inverse of the panel mask, shifted: a frame of 40 moves it 4.8 right and
    // 7.2 down. Multiplying by the panel mask below keeps it off the frame, and it darkens by at
    // most 60 percent.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            cast.at(x, y) = 1 - panel.Bilinear(float(x) + 0.5f - frame * 0.12f, float(y) + 0.5f - frame * 0.18f, false);
    Blur(cast, frame * 0.25f);
    for (size_t i = 0; i < img.px.size(); ++i) img.px[i] *= 1 - 0.6f * cast.v[i] * panel.v[i];
    return panel;
}

} // namespace pictures
