// SPDX-License-Identifier: GPL-3.0-or-later
// Signed distances of simple shapes (negative inside, in pixels) and the
// anti-aliased coverage they give.
#pragma once
#include <cmath>
#include <vector>

#include "Canvas.h"

namespace pictures {

struct Vec2 {
    float x = 0, y = 0;
};

inline float Coverage(float sd, float softness = 1.f) { return Clamp01(0.5f - sd / softness); }

inline float SdCircle(float px, float py, float cx, float cy, float r) { return std::hypot(px - cx, py - cy) - r; }

// A box of half sizes hw, hh centred on (cx, cy) with corners rounded by r.
inline float SdRoundBox(float px, float py, float cx, float cy, float hw, float hh, float r) {
    float qx = std::fabs(px - cx) - hw + r, qy = std::fabs(py - cy) - hh + r;
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.f) - r;
}

inline float SdSegment(float px, float py, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    float t = Clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
    return std::hypot(px - ax - dx * t, py - ay - dy * t);
}

// A closed polygon (any winding, may be concave).
inline float SdPolygon(float px, float py, const std::vector<Vec2>& v) {
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, SdSegment(px, py, v[j].x, v[j].y, v[i].x, v[i].y));
        if (((v[i].y > py) != (v[j].y > py)) &&
            (px < (v[j].x - v[i].x) * (py - v[i].y) / (v[j].y - v[i].y) + v[i].x))
            inside = !inside;
    }
    return inside ? -d : d;
}

} // namespace pictures
