// SPDX-License-Identifier: GPL-3.0-or-later
// Particle pictures, the smoke puff and the flame light map. They are drawn
// with additive blending (or as a darkening by their brightness), so black
// means "nothing": every picture fades to exact black before its border.
#include <cmath>

#include "Filters.h"
#include "Noise.h"
#include "Painters.h"

namespace pictures {

namespace {

// Calls f(x, y) with x, y from -1 to 1 across the picture (y up) and stores
// the colour it returns; pixels on and outside the unit circle's square rim
// are forced to black so a drawn square never shows an edge.
template <class F>
Image Radial(int w, int h, F&& f) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = (float(x) + 0.5f) / float(w) * 2 - 1;
            float v = 1 - (float(y) + 0.5f) / float(h) * 2;
            Colour c = f(u, v);
            float edge = std::max(std::fabs(u), std::fabs(v));
            img.at(x, y) = Clamp01(c) * (1 - SmoothStep(0.9f, 0.985f, edge));
        }
    return img;
}

// Falls smoothly from 1 at r = 0 to 0 at r = 1.
float Falloff(float r) {
    float t = Clamp01(1 - r * r);
    return t * t;
}

Image PaintParticle(const Recipe& r, Context&) {
    auto [w, h] = r.Size(128, 128);
    float core = r.Number("core", 0.6f);
    Colour tint = r.Tint("tint", Colour(1));
    return Radial(w, h, [&](float u, float v) {
        float d = std::hypot(u, v);
        float glow = (std::exp(-4.5f * d * d) - std::exp(-4.5f)) / (1 - std::exp(-4.5f));
        float hot = core * std::exp(-28.f * d * d);
        return tint * (std::max(0.f, glow) * Falloff(d * 0.98f) + hot);
    });
}

Image PaintSpark(const Recipe& r, Context&) {
    auto [w, h] = r.Size(128, 128);
    Colour tint = r.Tint("tint", Colour(1, 0.97f, 0.9f));
    return Radial(w, h, [&](float u, float v) {
        float d = std::hypot(u, v);
        auto ray = [](float along, float across, float width, float length) {
            float a = std::fabs(along) / length;
            if (a >= 1) return 0.f;
            float taper = std::pow(1 - a, 2.2f);
            float wdt = width * (0.25f + 0.75f * (1 - a));
            return taper * std::exp(-(across * across) / (wdt * wdt));
        };
        float s = 0.70710678f;
        float du = (u + v) * s, dv = (u - v) * s;
        float rays = ray(u, v, 0.05f, 0.95f) + ray(v, u, 0.05f, 0.95f) + 0.55f * ray(du, dv, 0.035f, 0.6f) +
                     0.55f * ray(dv, du, 0.035f, 0.6f);
        float core = std::exp(-90.f * d * d) * 1.2f;
        float halo = 0.35f * std::exp(-12.f * d * d);
        return tint * (rays + core + halo) * Falloff(d);
    });
}

Image PaintFlame(const Recipe& r, Context&) {
    auto [w, h] = r.Size(128, 128);
    uint32_t seed = uint32_t(r.Integer("seed", 7));
    Gradient fire{{0.0f, Colour(0, 0, 0)},
                  {0.18f, Hex(0x5a0c02)},
                  {0.42f, Hex(0xd2390a)},
                  {0.66f, Hex(0xff9a22)},
                  {0.84f, Hex(0xffdd6a)},
                  {1.0f, Hex(0xfffbe8)}};
    Image img = Radial(w, h, [&](float u, float v) {
        // A teardrop: round at the bottom, drawn out into a tip at the top.
        const float bottom = -0.78f, top = 0.92f;
        float t = (v - bottom) / (top - bottom);
        if (t <= 0 || t >= 1) return Colour(0);
        float wobble = 0.06f * t * Noise2(v * 3.f, 0.5f, 0, 0, seed);
        float width = 1.55f * std::sqrt(t) * std::pow(1 - t, 1.05f) * 0.62f;
        float across = std::fabs(u - wobble) / width;
        float body = 1 - SmoothStep(0.35f, 1.0f, across);
        float flicker = 0.85f + 0.15f * Fbm2(u * 4 + 3, v * 4 - 1, 3, 0, seed + 1);
        float heat = body * flicker * (1 - 0.55f * t) * 1.15f;
        return fire(Clamp01(heat));
    });
    Blur(img, float(w) / 160.f);
    return img;
}

Image PaintRing(const Recipe& r, Context&) {
    auto [w, h] = r.Size(128, 128);
    float radius = r.Number("radius", 0.68f);
    uint32_t seed = uint32_t(r.Integer("seed", 3));
    return Radial(w, h, [&](float u, float v) {
        float d = std::hypot(u, v);
        float a = std::atan2(v, u);
        float vary = 0.85f + 0.15f * Noise2(std::cos(a) * 2.5f + 5, std::sin(a) * 2.5f + 5, 0, 0, seed);
        float x = (d - radius) / 0.06f;
        float ring = std::exp(-x * x);
        // A softer wake inside the front, as a shock wave leaves behind it.
        float wake = d < radius ? 0.3f * std::exp(-std::pow((radius - d) / 0.2f, 2.f)) : 0.f;
        return Colour(1) * ((ring + wake) * vary * (1 - SmoothStep(0.84f, 0.97f, d)));
    });
}

Image PaintSmoke(const Recipe& r, Context&) {
    auto [w, h] = r.Size(256, 256);
    uint32_t seed = uint32_t(r.Integer("seed", 11));
    float strength = r.Number("strength", 0.8f);
    return Radial(w, h, [&](float u, float v) {
        float d = std::hypot(u, v);
        // Billows: the absolute value of noise gives rounded puffs.
        float n = 0, amp = 0.5f, f = 2.2f;
        for (int i = 0; i < 5; ++i) {
            n += amp * std::fabs(Noise2(u * f + 11, v * f + 7, 0, 0, seed + uint32_t(i)));
            amp *= 0.5f;
            f *= 2;
        }
        float warp = 0.12f * Noise2(u * 2 + 3, v * 2 + 9, 0, 0, seed + 20);
        float shape = Falloff(Clamp01((d + warp) * 1.05f));
        float density = shape * (0.45f + 1.1f * n);
        return Colour(0.92f, 0.92f, 0.95f) * Clamp01(density * strength);
    });
}

Image PaintLightMap(const Recipe& r, Context&) {
    auto [w, h] = r.Size(256, 256);
    return Radial(w, h, [&](float u, float v) {
        float d = std::hypot(u, v);
        float glow = std::pow(Clamp01(1 - d), 1.8f);
        float hot = 0.35f * std::exp(-20.f * d * d);
        return Colour(1) * (glow * 0.85f + hot);
    });
}

} // namespace

void RegisterGlowPainters() {
    RegisterPainter("particle", PaintParticle);
    RegisterPainter("spark", PaintSpark);
    RegisterPainter("flame", PaintFlame);
    RegisterPainter("ring", PaintRing);
    RegisterPainter("smoke", PaintSmoke);
    RegisterPainter("lightmap", PaintLightMap);
}

} // namespace pictures
