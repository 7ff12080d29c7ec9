// SPDX-License-Identifier: GPL-3.0-or-later
#include "Filters.h"

#include <cmath>

namespace pictures {

namespace {

// One box pass of radius r along a line of n values with the given stride.
template <class T>
void BoxLine(T* data, int n, int stride, int r, bool wrap, std::vector<T>& tmp) {
    // The line is copied first because the results overwrite data while the running sum still
    // needs the original values. The caller passes the same tmp for each line to reuse its memory.
    tmp.resize(size_t(n));
    for (int i = 0; i < n; ++i) tmp[size_t(i)] = data[size_t(i) * stride];
    auto get = [&](int i) -> const T& {
        if (wrap) {
            i %= n;
            if (i < 0) i += n;
        } else {
            i = std::clamp(i, 0, n - 1);
        }
        return tmp[size_t(i)];
    };
    // Scaling a value by zero gives a zero of type T, for floats and colours alike.
    T sum = get(0) * 0.f;
    for (int i = -r; i <= r; ++i) sum = sum + get(i);
    float inv = 1.f / float(2 * r + 1);
    for (int i = 0; i < n; ++i) {
        data[size_t(i) * stride] = sum * inv;
        // Slides the window from centre i to i + 1: one value enters, one leaves, so the cost per
        // pixel does not grow with r.
        sum = sum + get(i + r + 1) - get(i - r);
    }
}

template <class T>
void BlurGrid(T* data, int w, int h, float sigma, bool wrap) {
    if (sigma <= 0.2f) return;
    // Three box passes whose variance adds up to sigma squared.
    float ideal = std::sqrt(12.f * sigma * sigma / 3.f + 1.f);
    // A box of width b has variance (b * b - 1) / 12, so three of them match sigma squared at b =
    // sqrt(4 * sigma * sigma + 1). Sigma 3 gives 6.08, hence r = 3 and a box of 7 pixels. Rounding
    // to whole radii makes the blur approximate, and the minimum of 1 gives small sigmas above 0.2
    // the same 3-pixel box.
    int r = std::max(1, int(std::lround((ideal - 1.f) / 2.f)));
    std::vector<T> tmp;
    for (int pass = 0; pass < 3; ++pass) {
        // Rows have stride 1, columns stride w, as pixels are stored row by row.
        for (int y = 0; y < h; ++y) BoxLine(data + size_t(y) * w, w, 1, r, wrap, tmp);
        for (int x = 0; x < w; ++x) BoxLine(data + x, h, w, r, wrap, tmp);
    }
}

} // namespace

void Blur(Field& f, float sigma, bool wrap) { BlurGrid(f.v.data(), f.width, f.height, sigma, wrap); }
void Blur(Image& img, float sigma, bool wrap) { BlurGrid(img.px.data(), img.width, img.height, sigma, wrap); }

// Scales the direction to unit length, so the three components must not all be zero.
Light::Light(float lx, float ly, float lz) {
    float n = std::sqrt(lx * lx + ly * ly + lz * lz);
    x = lx / n;
    y = ly / n;
    z = lz / n;
}

Shading Shade(const Field& height, float depth, const Light& light, float shininess, bool wrap) {
    Shading s{Field(height.width, height.height), Field(height.width, height.height)};
    // Diffuse values are divided by this, so the light needs a z above zero.
    float flat = light.z; // what a flat surface receives
    // Half vector between the light and a viewer looking straight at the picture.
    float hx = light.x, hy = light.y, hz = light.z + 1;
    float hn = std::sqrt(hx * hx + hy * hy + hz * hz);
    hx /= hn;
    hy /= hn;
    hz /= hn;
    for (int y = 0; y < height.height; ++y)
        for (int x = 0; x < height.width; ++x) {
            auto H = [&](int xi, int yi) { return wrap ? height.Wrapped(xi, yi) : height.Clamped(xi, yi); };
            // The neighbours lie two pixels apart, hence the half.
            float dx = (H(x + 1, y) - H(x - 1, y)) * 0.5f * depth;
            float dy = (H(x, y + 1) - H(x, y - 1)) * 0.5f * depth;
            // The normal leans away from the rising side: a slope climbing to the right by 1 per
            // pixel tilts it left, towards the default light, for a diffuse value of about 1.28.
            float nx = -dx, ny = -dy, nz = 1;
            float n = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= n;
            ny /= n;
            nz /= n;
            float d = nx * light.x + ny * light.y + nz * light.z;
            s.diffuse.at(x, y) = std::max(0.f, d) / flat;
            float sp = std::max(0.f, nx * hx + ny * hy + nz * hz);
            s.specular.at(x, y) = std::pow(sp, shininess);
        }
    return s;
}

} // namespace pictures
