// SPDX-License-Identifier: GPL-3.0-or-later
#include "Canvas.h"

namespace pictures {

Colour Hex(unsigned rgb) {
    return {float((rgb >> 16) & 255) / 255.f, float((rgb >> 8) & 255) / 255.f, float(rgb & 255) / 255.f};
}

// Stops must have been added in ascending order of position, since the search takes the first one
// at or beyond t. Values outside the stops hold the end colours, and a ramp without stops gives
// black.
Colour Gradient::operator()(float t) const {
    if (stops_.empty()) return Colour(0);
    if (t <= stops_.front().first) return stops_.front().second;
    for (size_t i = 1; i < stops_.size(); ++i) {
        if (t <= stops_[i].first) {
            const auto& a = stops_[i - 1];
            const auto& b = stops_[i];
            float span = b.first - a.first;
            // With stops at 0.18 and 0.42, t = 0.3 gives 0.12 / 0.24, an even mix of both colours.
            return Mix(a.second, b.second, span > 0 ? (t - a.first) / span : 1.f);
        }
    }
    return stops_.back().second;
}

namespace {
template <class T, class Pic>
T SampleBilinear(const Pic& p, float x, float y, bool wrap) {
    // Pixel centres sit at half-integer coordinates.
    x -= 0.5f;
    y -= 0.5f;
    // Floor, not a plain cast, keeps the fractions in 0..1 left of the first pixel centre: x = 0.2
    // becomes -0.3, so x0 = -1 and fx = 0.7, where truncation would give -0.3.
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    auto get = [&](int xi, int yi) -> T {
        if (wrap) {
            // The remainder of a negative number is negative in C++, so -1 needs the width added
            // to reach the last column.
            xi %= p.width; if (xi < 0) xi += p.width;
            yi %= p.height; if (yi < 0) yi += p.height;
        } else {
            xi = std::clamp(xi, 0, p.width - 1);
            yi = std::clamp(yi, 0, p.height - 1);
        }
        return p.at(xi, yi);
    };
    T top = get(x0, y0) * (1 - fx) + get(x0 + 1, y0) * fx;
    T bottom = get(x0, y0 + 1) * (1 - fx) + get(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}
} // namespace

float Field::Bilinear(float x, float y, bool wrap) const { return SampleBilinear<float>(*this, x, y, wrap); }
Colour Image::Bilinear(float x, float y, bool wrap) const { return SampleBilinear<Colour>(*this, x, y, wrap); }

void Image::Over(const Field& mask, const Colour& c, float opacity) {
    // Mask and picture are matched by index alone, so both must have the same width and height.
    for (size_t i = 0; i < px.size(); ++i) {
        float a = Clamp01(mask.v[i] * opacity);
        if (a > 0) px[i] = Mix(px[i], c, a);
    }
}

void Image::Add(const Field& mask, const Colour& c, float gain) {
    for (size_t i = 0; i < px.size(); ++i)
        if (mask.v[i] != 0) px[i] += c * (mask.v[i] * gain);
}

void Image::Darken(const Field& mask, float k) {
    // The floor at zero turns k * mask above 1 into black instead of a negative colour.
    for (size_t i = 0; i < px.size(); ++i) px[i] *= std::max(0.f, 1 - k * mask.v[i]);
}

} // namespace pictures
