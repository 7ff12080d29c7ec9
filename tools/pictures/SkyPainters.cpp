// SPDX-License-Identifier: GPL-3.0-or-later
// The world around the board: the board floats high over a sea of clouds at
// sunset. One function gives the colour seen in every direction; the four
// backdrop faces, the ball's reflection map and nothing else sample it, so
// the faces meet without seams. Also the menus' background, a deep foam.
#include <cmath>

#include "Filters.h"
#include "Noise.h"
#include "Painters.h"

namespace pictures {

namespace {

struct Vec3 {
    float x, y, z;
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
    float Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 Unit() const {
        float n = std::sqrt(x * x + y * y + z * z);
        return {x / n, y / n, z / n};
    }
};

// The sky and the clouds below, as colours for a direction in world axes
// (y up, the far edge of the board towards -z).
class World {
public:
    explicit World(const Recipe& r)
        : seed_(uint32_t(r.Integer("seed", 5))), sun_(Vec3{-0.28f, 0.075f, -1.f}.Unit()),
          cloudDepth_(r.Number("cloud.depth", 110.f)), cloudScale_(r.Number("cloud.scale", 95.f)),
          cover_(r.Number("cloud.cover", 0.1f)) {}

    Colour operator()(Vec3 d) const {
        d = d.Unit();
        return d.y >= 0 ? Sky(d) : Clouds(d);
    }

private:
    // The colour where sky and clouds meet: warm towards the sun, rose elsewhere.
    Colour Horizon(const Vec3& d) const {
        Vec3 flat = Vec3{d.x, 0, d.z}.Unit();
        float toward = std::max(0.f, flat.Dot(Vec3{sun_.x, 0, sun_.z}.Unit()));
        return Mix(Hex(0xc07080), Hex(0xffb870), std::pow(toward, 4.f));
    }

    Colour Sky(const Vec3& d) const {
        float e = std::asin(std::min(1.f, d.y)) / 1.5707963f; // 0 at the horizon, 1 overhead
        Gradient sky{{0.f, Horizon(d)}, {0.08f, Hex(0xe0806a)}, {0.22f, Hex(0xa05a7c)},
                     {0.45f, Hex(0x48397a)}, {1.f, Hex(0x141a3e)}};
        Colour c = sky(std::sqrt(e));
        c += SunGlow(d);
        // Thin high streaks of cloud catching the light.
        if (d.y > 0.01f) {
            float t = 400.f / d.y;
            float px = d.x * t / 600.f, pz = d.z * t / 180.f;
            float streak = SmoothStep(0.15f, 0.7f, Fbm2(px, pz, 5, 0, seed_ + 40));
            c = Mix(c, Hex(0xffc89a) * (0.6f + 0.4f * (1 - e)), streak * 0.35f * (1 - e) * SmoothStep(0.f, 0.05f, e));
        }
        return c;
    }

    Colour SunGlow(const Vec3& d) const {
        float s = std::max(0.f, d.Dot(sun_));
        return Hex(0xfff0c8) * (2.5f * std::pow(s, 900.f)) + Hex(0xffc070) * (0.55f * std::pow(s, 60.f)) +
               Hex(0xff9a50) * (0.25f * std::pow(s, 8.f));
    }

    // Height of the cloud tops (above about 0 there is cloud).
    float Density(float x, float z) const {
        float wx = Fbm2(x * 0.3f + 3.1f, z * 0.3f + 7.7f, 3, 0, seed_ + 1);
        float wz = Fbm2(x * 0.3f + 8.3f, z * 0.3f + 1.9f, 3, 0, seed_ + 2);
        x += 0.45f * wx;
        z += 0.45f * wz;
        float n = Fbm2(x, z, 5, 0, seed_ + 3, 0.5f);
        // Rounded puffs on top: the absolute value of noise makes billows.
        float billow = 0, amp = 0.5f, f = 2.f;
        for (int i = 0; i < 3; ++i) {
            billow += amp * (1 - std::fabs(Noise2(x * f + 5.3f, z * f + 2.1f, 0, 0, seed_ + 30 + uint32_t(i))));
            amp *= 0.45f;
            f *= 2.1f;
        }
        return n + 0.3f * (billow - 0.55f) + cover_;
    }

    Colour Clouds(const Vec3& d) const {
        float t = cloudDepth_ / -d.y;
        float px = d.x * t, pz = d.z * t;
        float dist = std::sqrt(px * px + pz * pz);
        float x = px / cloudScale_, z = pz / cloudScale_;
        float n = Density(x, z);
        float cover = 1 - std::exp(-std::max(0.f, n + 0.02f) * 9.f);
        // The low sun lights the sides of the puffs that face it; the rest is
        // in the violet shade of the evening.
        Vec3 toward = Vec3{sun_.x, 0, sun_.z}.Unit();
        float step = 0.06f;
        float ahead = Density(x + toward.x * step, z + toward.z * step);
        float lit = Clamp01(0.45f + (n - ahead) * 5.5f);
        float thick = SmoothStep(0.f, 0.45f, n);
        Colour shadow = Mix(Hex(0x2c2758), Hex(0x5a4680), thick);
        Colour light = Mix(Hex(0xe0907a), Hex(0xffdcb0), thick);
        Colour cloud = Mix(shadow, light, lit * lit * (0.6f + 0.4f * thick));
        // Thin edges glow against the sun (the silver lining).
        float rim = cover * (1 - cover) * 4.f;
        cloud += Hex(0xffb080) * (0.35f * rim * lit);
        // Between the clouds: the deep, dark gulf far below, with a lower layer.
        float low = Fbm2(x * 1.7f + 20, z * 1.7f + 20, 4, 0, seed_ + 9);
        Colour deep = Mix(Hex(0x070a1c), Hex(0x262350), SmoothStep(-0.2f, 0.5f, low));
        Colour c = Mix(deep, cloud, cover);
        // Far away everything melts into the warm haze of the horizon.
        float haze = 1 - std::exp(-dist / 1300.f);
        c = Mix(c, Horizon(d), Clamp01(haze * 1.1f));
        c += SunGlow(d) * 0.5f;
        return c;
    }

    uint32_t seed_;
    Vec3 sun_;
    float cloudDepth_, cloudScale_, cover_;
};

// Where a point of a backdrop face lies in the world: the backdrop is a box of
// edge 400 placed at (-194, -280, -192), each face showing its picture with
// the texture coordinates the game gives its corners.
Vec3 FacePoint(const std::string& face, float s, float t) {
    Vec3 p{0, 0, 0};
    if (face == "front") p = {400 * (1 - s), 400 * t, 0};
    else if (face == "left") p = {0, 400 * t, 400 * s};
    else if (face == "right") p = {400, 400 * t, 400 * (1 - s)};
    else if (face == "down") p = {400 * t, 0, 400 * (1 - s)};
    else throw std::runtime_error("unknown backdrop face " + face);
    return p + Vec3{-194, -280, -192};
}

Image PaintBackdrop(const Recipe& r, Context&) {
    auto [w, h] = r.Size(1024, 1024);
    std::string face = r.Text("face");
    World world(r);
    // Directions are taken from the middle of the board.
    Vec3 centre{8, 0, 6};
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float s = (float(x) + 0.5f) / float(w), t = 1 - (float(y) + 0.5f) / float(h);
            img.at(x, y) = world(FacePoint(face, s, t) - centre);
        }
    return img;
}

// A sphere map for the ball's reflection: the picture is the view of a
// mirror ball, seen by the game's camera, which looks down at the board.
Image PaintEnvironment(const Recipe& r, Context&) {
    auto [w, h] = r.Size(256, 256);
    World world(r);
    float pitch = r.Number("pitch", 40.f) * 3.14159265f / 180.f;
    float gain = r.Number("gain", 0.55f);
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = (float(x) + 0.5f) / float(w) * 2 - 1;
            float v = 1 - (float(y) + 0.5f) / float(h) * 2;
            float rr = u * u + v * v;
            if (rr > 1) {
                float k = 1 / std::sqrt(rr);
                u *= k;
                v *= k;
                rr = 1;
            }
            // Normal of the mirror ball, eye space; the reflected view ray.
            Vec3 n{u, v, std::sqrt(std::max(0.f, 1 - rr))};
            Vec3 eye{0, 0, -1};
            Vec3 ref = eye - n * (2 * eye.Dot(n));
            // Eye space to world: the camera is pitched down.
            float cy = std::cos(pitch), sy = std::sin(pitch);
            Vec3 wd{ref.x, ref.y * cy + ref.z * sy, -ref.y * sy + ref.z * cy};
            Colour c = world(wd) * gain;
            // A soft window of light up and to the left gives the ball its gloss.
            float hx = u + 0.38f, hy = v - 0.42f;
            float spot = std::exp(-(hx * hx + hy * hy) / 0.018f);
            c += Colour(1) * (0.9f * spot);
            // The rim reflects at grazing angles: brighter (Fresnel).
            c *= 0.7f + 0.6f * std::pow(rr, 2.f);
            img.at(x, y) = c;
        }
    return img;
}

// The background of the menus: foam seen close, in the deep blue light of
// the evening sky. Bubbles in three depths (the far ones out of focus) with
// thin iridescent rims and glints, over slow veils of light.
void DrawBubble(Image& layer, float cx, float cy, float radius, float strength, Rng& rng) {
    Colour rimA = Mix(Hex(0x7fd8ff), Hex(0xc89cff), rng.Uniform());
    Colour rimB = Mix(Hex(0xffc27a), Hex(0x8affd0), rng.Uniform());
    float turn = rng.Range(0, 6.2831853f);
    int x0 = std::max(0, int(cx - radius - 3)), x1 = std::min(layer.width - 1, int(cx + radius + 3));
    int y0 = std::max(0, int(cy - radius - 3)), y1 = std::min(layer.height - 1, int(cy + radius + 3));
    float thickness = std::max(1.2f, radius * 0.045f);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d > radius + 3) continue;
            float a = std::atan2(dy, dx);
            float along = (d - radius + thickness * 0.5f) / thickness;
            float rim = std::exp(-along * along * 2.f);
            // Rims are brighter where they catch the light from the upper left.
            float catchLight = 0.55f + 0.45f * std::cos(a + 2.3f);
            Colour rimColour = Mix(rimA, rimB, 0.5f + 0.5f * std::sin(a * 2 + turn));
            float inside = d < radius ? 1.f : 0.f;
            float body = inside * 0.06f * (0.4f + 0.6f * (d / radius) * (d / radius));
            float gx = dx / radius + 0.42f, gy = dy / radius + 0.45f;
            float glint = inside * std::exp(-(gx * gx * 1.6f + gy * gy) / 0.012f);
            float hx = dx / radius - 0.45f, hy = dy / radius - 0.5f;
            float glint2 = inside * 0.35f * std::exp(-(hx * hx + hy * hy) / 0.006f);
            layer.at(x, y) += (rimColour * (rim * catchLight) + Hex(0x6a8cd0) * body +
                               Colour(0.9f, 0.95f, 1.f) * (glint + glint2)) *
                              strength;
        }
}

Image PaintFoam(const Recipe& r, Context&) {
    auto [w, h] = r.Size(1024, 1024);
    uint32_t seed = uint32_t(r.Integer("seed", 17));
    float brightness = r.Number("brightness", 1.f);
    Image img(w, h);
    // The deep background with veils of light.
    Gradient depth{{0.f, Hex(0x070b22)}, {0.45f, Hex(0x0f1a44)}, {0.75f, Hex(0x123a58)}, {1.f, Hex(0x2a2660)}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = (float(x) + 0.5f) / float(w), v = (float(y) + 0.5f) / float(h);
            float flow = Fbm2(u * 2.5f + 0.6f * Fbm2(u * 1.5f, v * 1.5f, 3, 0, seed + 1), v * 2.5f, 5, 0, seed);
            float veil = std::pow(Clamp01(1 - std::fabs(Fbm2(u * 1.8f + 4, v * 1.2f + 9, 4, 0, seed + 2)) * 3.f), 3.f);
            Colour c = depth(Clamp01(0.5f + 0.6f * flow));
            c += Hex(0x3a6ab0) * (0.18f * veil) + Hex(0x8a4ab0) * (0.08f * veil * (0.5f + flow));
            img.at(x, y) = c;
        }
    // Bubbles, from the far, blurred ones to the near, sharp ones.
    struct Depth {
        int count;
        float minR, maxR, strength, blur;
    };
    const float k = float(w) / 1024.f;
    const Depth depths[] = {{70, 30, 90, 0.35f, 7}, {140, 12, 48, 0.55f, 1.6f}, {60, 6, 26, 0.85f, 0.f}};
    Rng rng(seed);
    for (const Depth& d : depths) {
        Image layer(w, h);
        for (int i = 0; i < d.count; ++i) {
            float radius = std::exp(rng.Range(std::log(d.minR), std::log(d.maxR))) * k;
            float cx = rng.Range(0, float(w)), cy = rng.Range(0, float(h));
            DrawBubble(layer, cx, cy, radius, d.strength * rng.Range(0.6f, 1.f), rng);
        }
        Blur(layer, d.blur * k);
        for (size_t i = 0; i < img.px.size(); ++i) img.px[i] = img.px[i] + layer.px[i];
    }
    // A soft light behind the middle of the screen, darker corners.
    img.ForEach([&](int x, int y, Colour& c) {
        float cx = (float(x) + 0.5f) / float(w) - 0.5f, cy = (float(y) + 0.5f) / float(h) - 0.42f;
        float vignette = 1.1f - 0.8f * std::pow(std::min(1.f, std::sqrt(cx * cx + cy * cy) * 1.5f), 1.8f);
        c = c * (vignette * brightness);
    });
    return img;
}

} // namespace

void RegisterSkyPainters() {
    RegisterPainter("backdrop", PaintBackdrop);
    RegisterPainter("environment", PaintEnvironment);
    RegisterPainter("foam", PaintFoam);
}

} // namespace pictures
