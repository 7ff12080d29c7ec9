// SPDX-License-Identifier: GPL-3.0-or-later
#include "Noise.h"

#include <cmath>

namespace pictures {

// Derives repeatable noise from an integer hash of lattice coordinates and a seed. The low hash
// bits pick a gradient for the 2D and 3D gradient noise, and the high bits become the fractions
// that displace the cellular points. The Fbm functions sum gradient noise over octaves, giving
// each octave a seed of its own. Tiling comes from wrapping lattice coordinates just before they
// are hashed, while distances still use the unwrapped ones.
uint32_t Hash(int x, int y, int z, uint32_t seed) {
    uint32_t h = seed * 0x27d4eb2du;
    h ^= uint32_t(x) * 0x8da6b343u;
    h = (h ^ (h >> 15)) * 0x2c1b3c6du;
    h ^= uint32_t(y) * 0xd8163841u;
    h = (h ^ (h >> 12)) * 0x297a2d39u;
    h ^= uint32_t(z) * 0xcb1ab31fu;
    h = (h ^ (h >> 15)) * 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

// Dropping 8 bits leaves 24, which a float holds exactly, so the largest result is
// 16777215/16777216 and rounding cannot lift it to 1.
float HashUnit(int x, int y, int z, uint32_t seed) { return float(Hash(x, y, z, seed) >> 8) / float(1 << 24); }

namespace {

// Runs from 0 to 1 with zero slope and curvature at both ends, so adjoining cells meet without a
// crease.
inline float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
// The % operator keeps the sign of i, so negative results are shifted up: Wrap(-1, 4) gets -1,
// then returns 3.
inline int Wrap(int i, int period) {
    if (period <= 0) return i;
    i %= period;
    return i < 0 ? i + period : i;
}

// Sixteen evenly spread unit directions.
const float kGrad2[16][2] = {{1.f, 0.f}, {0.92388f, 0.382683f}, {0.707107f, 0.707107f}, {0.382683f, 0.92388f},
                             {0.f, 1.f}, {-0.382683f, 0.92388f}, {-0.707107f, 0.707107f}, {-0.92388f, 0.382683f},
                             {-1.f, 0.f}, {-0.92388f, -0.382683f}, {-0.707107f, -0.707107f}, {-0.382683f, -0.92388f},
                             {0.f, -1.f}, {0.382683f, -0.92388f}, {0.707107f, -0.707107f}, {0.92388f, -0.382683f}};

float Grad2(int x, int y, uint32_t seed, float dx, float dy) {
    const float* g = kGrad2[Hash(x, y, 0, seed) & 15];
    return g[0] * dx + g[1] * dy;
}

// The twelve edge directions of a cube, four of them repeated to fill sixteen slots so that a hash
// masked with 15 can index the table directly.
const float kGrad3[16][3] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1}, {-1, 0, 1},
                             {1, 0, -1}, {-1, 0, -1}, {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1},
                             {1, 1, 0}, {-1, 1, 0}, {0, -1, 1}, {0, -1, -1}};

float Grad3(int x, int y, int z, uint32_t seed, float dx, float dy, float dz) {
    const float* g = kGrad3[Hash(x, y, z, seed) & 15];
    return g[0] * dx + g[1] * dy + g[2] * dz;
}

} // namespace

float Noise2(float x, float y, int periodX, int periodY, uint32_t seed) {
    // A plain cast would round towards zero; floor puts -0.25 in cell -1 with offset 0.75, keeping
    // offsets in step across the origin.
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    int xa = Wrap(x0, periodX), xb = Wrap(x0 + 1, periodX);
    int ya = Wrap(y0, periodY), yb = Wrap(y0 + 1, periodY);
    float u = Fade(fx), v = Fade(fy);
    float n00 = Grad2(xa, ya, seed, fx, fy), n10 = Grad2(xb, ya, seed, fx - 1, fy);
    float n01 = Grad2(xa, yb, seed, fx, fy - 1), n11 = Grad2(xb, yb, seed, fx - 1, fy - 1);
    float a = n00 + (n10 - n00) * u, b = n01 + (n11 - n01) * u;
    // At a cell's centre each corner is 0.707 away, so unit gradients reach about 0.707 there; the
    // factor brings that close to 1.
    return (a + (b - a) * v) * 1.41f;
}

float Noise3(float x, float y, float z, uint32_t seed) {
    int x0 = int(std::floor(x)), y0 = int(std::floor(y)), z0 = int(std::floor(z));
    float fx = x - float(x0), fy = y - float(y0), fz = z - float(z0);
    float u = Fade(fx), v = Fade(fy), w = Fade(fz);
    float r[2];
    // Each pass blends the four corners of one z face of the cell; the two faces are then joined
    // by w.
    for (int k = 0; k < 2; ++k) {
        float dz = fz - float(k);
        float n00 = Grad3(x0, y0, z0 + k, seed, fx, fy, dz), n10 = Grad3(x0 + 1, y0, z0 + k, seed, fx - 1, fy, dz);
        float n01 = Grad3(x0, y0 + 1, z0 + k, seed, fx, fy - 1, dz);
        float n11 = Grad3(x0 + 1, y0 + 1, z0 + k, seed, fx - 1, fy - 1, dz);
        float a = n00 + (n10 - n00) * u, b = n01 + (n11 - n01) * u;
        r[k] = a + (b - a) * v;
    }
    return (r[0] + (r[1] - r[0]) * w) * 0.95f;
}

float Fbm2(float x, float y, int octaves, int period, uint32_t seed, float gain) {
    float sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * Noise2(x, y, period, period, seed + uint32_t(i) * 1013u);
        norm += amp;
        amp *= gain;
        x *= 2;
        y *= 2;
        // The period grows with the coordinates: a period of 4 becomes 8 cells in the next octave,
        // which is the same distance in the caller's units.
        if (period > 0) period *= 2;
    }
    return sum / norm;
}

float Fbm3(float x, float y, float z, int octaves, uint32_t seed, float gain) {
    float sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * Noise3(x, y, z, seed + uint32_t(i) * 1013u);
        norm += amp;
        amp *= gain;
        // Gradient noise is zero at lattice points; a step slightly off 2 keeps those zeros from
        // regularly falling on the same spots in successive octaves.
        x *= 2.03f;
        y *= 2.03f;
        z *= 2.03f;
    }
    return sum / norm;
}

Cells Worley2(float x, float y, int period, uint32_t seed, float jitter) {
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    Cells c;
    c.f1 = c.f2 = 1e9f;
    // Two rings of cells are needed: with jitter 0.9 a point two columns away can be 1.05 off,
    // while the point in the sample's own cell can be 1.34 off.
    for (int j = -2; j <= 2; ++j)
        for (int i = -2; i <= 2; ++i) {
            int cx = xi + i, cy = yi + j;
            int wx = Wrap(cx, period), wy = Wrap(cy, period);
            // The position uses the unwrapped cell so distances stay continuous across a seam. The
            // third hash argument separates the draws: 1 for x, 2 for y, 3 for the id.
            float px = float(cx) + 0.5f + (HashUnit(wx, wy, 1, seed) - 0.5f) * jitter;
            float py = float(cy) + 0.5f + (HashUnit(wx, wy, 2, seed) - 0.5f) * jitter;
            float d = std::hypot(px - x, py - y);
            if (d < c.f1) {
                c.f2 = c.f1;
                c.f1 = d;
                c.id = Hash(wx, wy, 3, seed);
                c.cx = px;
                c.cy = py;
            } else if (d < c.f2) {
                c.f2 = d;
            }
        }
    return c;
}

} // namespace pictures
