// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures in memory while they are painted: colours and scalar fields in
// floating point, one value per pixel, row 0 at the top of the picture.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace pictures {

struct Colour {
    float r = 0, g = 0, b = 0;
    Colour() = default;
    constexpr Colour(float red, float green, float blue) : r(red), g(green), b(blue) {}
    explicit constexpr Colour(float grey) : r(grey), g(grey), b(grey) {}
    Colour operator+(const Colour& o) const { return {r + o.r, g + o.g, b + o.b}; }
    Colour operator-(const Colour& o) const { return {r - o.r, g - o.g, b - o.b}; }
    Colour operator*(const Colour& o) const { return {r * o.r, g * o.g, b * o.b}; }
    Colour operator*(float k) const { return {r * k, g * k, b * k}; }
    Colour& operator+=(const Colour& o) { r += o.r; g += o.g; b += o.b; return *this; }
    Colour& operator*=(float k) { r *= k; g *= k; b *= k; return *this; }
    float Luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline Colour Mix(const Colour& a, const Colour& b, float t) { return a + (b - a) * t; }
inline float SmoothStep(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
inline Colour Clamp01(const Colour& c) { return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b)}; }
// A colour from "#rrggbb"-style hex digits, for palettes written in code.
Colour Hex(unsigned rgb);

// A colour ramp through evenly or explicitly spaced stops.
class Gradient {
public:
    Gradient() = default;
    Gradient(std::initializer_list<std::pair<float, Colour>> stops) : stops_(stops) {}
    void Add(float at, const Colour& c) { stops_.push_back({at, c}); }
    Colour operator()(float t) const;
    bool Empty() const { return stops_.empty(); }

private:
    std::vector<std::pair<float, Colour>> stops_;
};

// A single-channel picture: coverage masks, heights, densities.
struct Field {
    int width = 0, height = 0;
    std::vector<float> v;
    Field() = default;
    Field(int w, int h, float fill = 0) : width(w), height(h), v(size_t(w) * h, fill) {}
    float& at(int x, int y) { return v[size_t(y) * width + x]; }
    float at(int x, int y) const { return v[size_t(y) * width + x]; }
    // Reads outside the picture give the nearest edge pixel.
    float Clamped(int x, int y) const {
        return at(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1));
    }
    // Reads outside the picture wrap around (for pictures that tile).
    float Wrapped(int x, int y) const {
        x %= width; if (x < 0) x += width;
        y %= height; if (y < 0) y += height;
        return at(x, y);
    }
    float Bilinear(float x, float y, bool wrap) const;
};

struct Image {
    int width = 0, height = 0;
    std::vector<Colour> px;
    Image() = default;
    Image(int w, int h, Colour fill = Colour(0)) : width(w), height(h), px(size_t(w) * h, fill) {}
    Colour& at(int x, int y) { return px[size_t(y) * width + x]; }
    const Colour& at(int x, int y) const { return px[size_t(y) * width + x]; }
    Colour Bilinear(float x, float y, bool wrap) const;
    // Lays colour c over the picture with opacity a (0..1) at each pixel of the mask.
    void Over(const Field& mask, const Colour& c, float opacity = 1);
    void Add(const Field& mask, const Colour& c, float gain = 1);
    // Scales every pixel by (1 - k * mask): shadows and dark strokes.
    void Darken(const Field& mask, float k);
    template <class F> void ForEach(F&& f) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) f(x, y, at(x, y));
    }
};

// A small deterministic generator for scattering things (never the C library's).
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t Next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float Uniform() { return float(Next() >> 40) / float(1 << 24); } // [0, 1)
    float Range(float a, float b) { return a + (b - a) * Uniform(); }
    int Below(int n) { return int(Uniform() * n); }

private:
    uint64_t s_;
};

} // namespace pictures
