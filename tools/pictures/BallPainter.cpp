// SPDX-License-Identifier: GPL-3.0-or-later
// The ball's pictures. The game wraps them round a sphere: across the
// picture goes once round the ball, down the picture from one pole to the
// other. Everything is drawn on the sphere itself (3D positions), so the
// patterns keep their shape near the poles and meet at the seam. The game
// adds the reflection of the sky over them, so they carry no lighting.
#include <cmath>

#include "Filters.h"
#include "Material.h"
#include "Noise.h"
#include "Painters.h"

namespace pictures {

namespace {

struct P3 {
    float x, y, z;
    float Dot(const P3& o) const { return x * o.x + y * o.y + z * o.z; }
    P3 Unit() const {
        float n = std::sqrt(x * x + y * y + z * z);
        return {x / n, y / n, z / n};
    }
};

template <class F>
Image OnSphere(int w, int h, F&& f) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Average four points per pixel: crisp but clean edges.
            Colour sum(0);
            for (int k = 0; k < 4; ++k) {
                float sx = (float(x) + 0.25f + 0.5f * float(k & 1)) / float(w);
                float sy = (float(y) + 0.25f + 0.5f * float(k >> 1)) / float(h);
                float lon = sx * 6.2831853f, lat = 1.5707963f - sy * 3.14159265f;
                P3 p{std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
                sum += f(p);
            }
            img.at(x, y) = sum * 0.25f;
        }
    return img;
}

// A mask of a numeral to print on the ball, set with FreeType.
struct Numeral {
    Field mask;
    float size = 0;
};

Colour Billiard(const P3& p, const Colour& band, const Numeral& n) {
    Colour white = Hex(0xf4f0e6);
    Colour c = std::fabs(p.z) < 0.5f ? band : white;
    // A white disc with the number, on two opposite sides of the band.
    for (float side : {1.f, -1.f}) {
        P3 centre{side, 0, 0};
        float cosA = p.Dot(centre);
        if (cosA <= 0.85f) continue;
        c = white;
        // Project onto the plane touching the ball at the disc's centre.
        float u = p.y / cosA * side, v = -p.z / cosA;
        float half = 0.62f; // the disc's radius on that plane
        float mx = (u / half * 0.5f + 0.5f) * n.size, my = (v / half * 0.5f + 0.5f) * n.size;
        float ink = n.mask.Bilinear(mx, my, false);
        c = Mix(c, Hex(0x1a1a1a), ink);
    }
    return c;
}

Colour Marble(const P3& p, uint32_t seed) {
    float k = 1.1f;
    float wx = Fbm3(p.x * k, p.y * k, p.z * k, 3, seed + 1), wy = Fbm3(p.x * k + 5, p.y * k, p.z * k, 3, seed + 2);
    float wz = Fbm3(p.x * k, p.y * k + 7, p.z * k, 3, seed + 3);
    float q = Fbm3(p.x * 0.9f + 1.8f * wx, p.y * 0.9f + 1.8f * wy, p.z * 0.9f + 1.8f * wz, 3, seed + 4);
    float ribbon = std::exp(-std::fabs(q) * 10.f);
    float ribbon2 = std::exp(-std::fabs(q - 0.3f) * 14.f);
    Colour body = Mix(Hex(0x06183e), Hex(0x1a5a9a), Clamp01(0.5f + wx));
    Colour c = Mix(body, Hex(0xe8f6ff), ribbon * 0.9f);
    c = Mix(c, Hex(0x3ad8e0), ribbon2 * 0.7f);
    return c;
}

Colour BeachBall(const P3& p) {
    const Colour gores[6] = {Hex(0xe0302a), Hex(0xf6f2ea), Hex(0xf4c21a), Hex(0x2a62d8), Hex(0xf6f2ea), Hex(0x2aa84a)};
    // Turned by half a gore, so that the picture's own seam runs down the
    // middle of a gore rather than along a gore's edge.
    float lon = std::atan2(p.y, p.x);
    float t = std::fmod((lon + 3.14159265f) / 6.2831853f * 6.f + 0.5f, 6.f);
    int g = std::clamp(int(t), 0, 5);
    float f = t - float(g);
    Colour c = gores[g];
    // Seams between the gores and round the caps.
    float r = std::sqrt(p.x * p.x + p.y * p.y);
    float seamWidth = 0.035f / std::max(0.05f, r);
    float seam = std::min(f, 1 - f);
    if (seam < seamWidth) c = c * (0.75f + 0.25f * seam / seamWidth);
    if (std::fabs(p.z) > 0.94f) c = Hex(0xf6f2ea);
    if (std::fabs(std::fabs(p.z) - 0.94f) < 0.01f) c = c * 0.75f;
    return c;
}

Colour Soccer(const P3& p) {
    static std::vector<P3> centres;
    static std::vector<bool> pentagon;
    if (centres.empty()) {
        const float phi = 1.6180340f, ip = 1 / phi;
        auto add = [&](P3 q, bool pent) {
            centres.push_back(q.Unit());
            pentagon.push_back(pent);
        };
        for (float a : {-1.f, 1.f})
            for (float b : {-1.f, 1.f}) {
                add({0, a, b * phi}, true);
                add({a, b * phi, 0}, true);
                add({a * phi, 0, b}, true);
                add({0, a * ip, b * phi}, false);
                add({a * ip, b * phi, 0}, false);
                add({a * phi, 0, b * ip}, false);
                for (float c : {-1.f, 1.f}) add({a, b, c}, false);
            }
    }
    // Each face of the truncated icosahedron lies in a plane: pentagons at
    // distance 2.3274, hexagons at 2.2673 (edge 1). The face a direction
    // meets first is the one with the largest cosine over distance.
    float best = -1, second = -1;
    bool bestPent = false;
    for (size_t i = 0; i < centres.size(); ++i) {
        float s = p.Dot(centres[i]) / (pentagon[i] ? 2.3274f : 2.2673f);
        if (s > best) {
            second = best;
            best = s;
            bestPent = pentagon[i];
        } else if (s > second) {
            second = s;
        }
    }
    Colour c = bestPent ? Hex(0x1c1c24) : Hex(0xf2f2ee);
    float seam = (best - second) * 160.f;
    if (seam < 1) c = c * (0.55f + 0.45f * seam);
    return c;
}

Image PaintBall(const Recipe& r, Context& ctx) {
    auto [w, h] = r.Size(512, 256);
    std::string style = r.Text("style");
    uint32_t seed = uint32_t(r.Integer("seed", 1));
    if (style == "billiard") {
        Numeral n;
        int size = 256;
        n.mask = Field(size, size);
        n.size = float(size);
        FontFace& face = ctx.Font(r.Text("font", "DejaVuSans-Bold"));
        TextStyle ts;
        ts.size = float(size) * 0.55f;
        std::string text = r.Text("number", "7");
        float cap = face.CapHeight(ts);
        face.DrawCentred(n.mask, text, float(size) / 2, float(size) / 2 + cap / 2, ts);
        // The disc's edge.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                float d = std::hypot(float(x) + 0.5f - float(size) / 2, float(y) + 0.5f - float(size) / 2) / (float(size) / 2);
                if (d > 0.93f) n.mask.at(x, y) = std::max(n.mask.at(x, y), Clamp01((d - 0.93f) / 0.03f) * 0.15f);
            }
        Colour band = r.Tint("colour", Hex(0x8a1020));
        Image out = OnSphere(w, h, [&](const P3& p) { return Billiard(p, band, n); });
        ApplyTone(r, out);
        return out;
    }
    Image out;
    if (style == "marble") out = OnSphere(w, h, [&](const P3& p) { return Marble(p, seed); });
    else if (style == "beach") out = OnSphere(w, h, [&](const P3& p) { return BeachBall(p); });
    else if (style == "soccer") out = OnSphere(w, h, [&](const P3& p) { return Soccer(p); });
    else throw std::runtime_error(r.Origin() + ": unknown style \"" + style + "\"");
    ApplyTone(r, out);
    return out;
}

} // namespace

void RegisterBallPainter() { RegisterPainter("ball", PaintBall); }

} // namespace pictures
