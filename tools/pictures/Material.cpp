// SPDX-License-Identifier: GPL-3.0-or-later
#include "Material.h"

namespace pictures {

// Lights a painted surface, where diffuse 0 still leaves the ambient share of the albedo and glow
// is added unshaded, and, as a separate step, adjusts the tone of a picture in place.
Image Finish(const Surface& s, const Lighting& l) {
    Shading sh = Shade(s.height, l.depth, l.light, l.shininess, l.wrap);
    Image out(s.albedo.width, s.albedo.height);
    for (size_t i = 0; i < out.px.size(); ++i) {
        float lightAmount = l.ambient + (1 - l.ambient) * sh.diffuse.v[i];
        float spec = l.specular * s.gloss.v[i] * sh.specular.v[i];
        out.px[i] = s.albedo.px[i] * lightAmount + Colour(spec) + s.glow.px[i];
    }
    return out;
}

void ApplyTone(const Recipe& r, Image& img) {
    const float saturation = r.Number("saturation", 1.0f);
    const Colour tint = r.Tint("tint", Colour(1));
    const float gain = r.Number("gain", 1.0f);
    for (Colour& c : img.px) {
        const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
        // Clamped once at the end, so a tint of 0.5 and a gain of 2 cancel out without cutting
        // bright pixels.
        c = Clamp01((Colour(grey) + (c - Colour(grey)) * saturation) * tint * gain);
    }
}

} // namespace pictures
