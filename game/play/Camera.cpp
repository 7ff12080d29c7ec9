// SPDX-License-Identifier: GPL-3.0-or-later
#include "Camera.h"

#include <GL/glu.h>

namespace {

void Set(float v[3], float x, float y, float z)
{
    v[0] = x;
    v[1] = y;
    v[2] = z;
}

// Covers the fraction t of the distance still left: from 8 towards 12 with t = 0.25 gives 9.
void Towards(float& value, float target, float t) { value = value + (target - value) * t; }

} // namespace

bool cCamera::Preset(int digit)
{
    switch (digit) {
    case 1:
        // Only the height is set: Follow moves the eye's x and z in this mode, so they glide on
        // from where they stand.
        eye[1] = 12.0f;
        Set(center, 8.0f, 0.5f, 6.0f);
        break;
    case 2:
        Set(eye, 8.0f, 12.0f, 18.0f);
        // The centre's x and z are left to Follow, which draws them towards the piece.
        center[1] = 0.5f;
        break;
    case 3:
        eye[0] = 8.0f;
        // The eye's z is the one coordinate left to Follow here.
        eye[1] = 12.0f;
        Set(center, 8.0f, 0.5f, 6.0f);
        break;
    case 4:
        Set(eye, 8.0f, 12.0f, 18.0f);
        Set(center, 8.0f, 0.5f, 6.0f);
        break;
    case 5:
        Set(eye, 3.0f, 14.0f, 20.0f);
        Set(center, 8.0f, 0.5f, 6.0f);
        break;
    case 6:
        Set(eye, 13.0f, 14.0f, 20.0f);
        Set(center, 8.0f, 0.5f, 6.0f);
        break;
    case 7:
        // Straight down over the middle of the board; the centre sits a
        // little towards the far edge so that the view direction is never
        // parallel to the up direction.
        Set(eye, 8.0f, 17.0f, 6.0f);
        Set(center, 8.0f, 0.0f, 5.9f);
        break;
    default:
        return false;
    }
    mode = static_cast<std::uint8_t>(digit);
    return true;
}

void cCamera::Follow(cVec2 p, std::uint32_t elapsedMilliseconds)
{
    // A 16 ms frame gives t = 0.016. Without the cap below, a frame of 1.5 seconds would carry the
    // camera past its target by half the distance.
    float t = static_cast<float>(elapsedMilliseconds) * 0.001f;
    if (t > 1.0f)
        t = 1.0f;
    switch (mode) {
    case 1:
        // Mirrors the piece's column about x = 8: a piece at column 3 draws the eye towards 13.
        Towards(eye[0], 16.0f - p.x, t);
        Towards(eye[2], p.y + 12.0f, t);
        break;
    case 2:
        Towards(center[0], p.x, t);
        Towards(center[2], p.y, t);
        break;
    case 3:
        Towards(eye[2], p.y + 12.0f, t);
        break;
    default:
        break;
    }
}

void cCamera::LookAt() const
{
    gluLookAt(eye[0], eye[1], eye[2], center[0], center[1], center[2], 0.0, 1.0, 0.0);
}
