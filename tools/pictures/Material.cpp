/*
 * Shades the whole relief in one pass, then lets each pixel scale its colour between ambient and
 * full light and add highlight and glow, unclamped.
 */
#include "Material.h"

namespace pictures {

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

} // namespace pictures
