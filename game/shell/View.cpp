// SPDX-License-Identifier: GPL-3.0-or-later
#include "View.h"

#include <cmath>

namespace {
// Works out the window's perspective and runs it backwards, from a pixel to a point in the scene.
// PixelRay takes its opening angle from FieldOfView, so a ray follows the drawn picture at any
// window shape; FrontPoint chains PixelRay and RayMeetsPlane for a camera on the z axis.
constexpr double kPi = 3.14159265358979323846;
constexpr double kFieldOfView = 45.0;
constexpr double kWidest = 4.0 / 3.0; // narrower windows keep this width in sight
} // namespace

double FieldOfView(int width, int height)
{
    if (width <= 0 || height <= 0)
        return kFieldOfView;
    const double aspect = static_cast<double>(width) / height;
    if (aspect >= kWidest)
        return kFieldOfView;
    // Dividing by 360 halves the angle and turns it into radians at once. A 600 x 600 window has
    // aspect 1: 0.414 * 1.333 / 1 = 0.552, which gives about 57.8 degrees.
    const double halfHeight = std::tan(kFieldOfView * kPi / 360.0) * kWidest / aspect;
    return std::atan(halfHeight) * 360.0 / kPi;
}

cRay PixelRay(int x, int y, int width, int height, const double eye[3], const double center[3])
{
    if (width < 1)
        width = 1;
    if (height < 1)
        height = 1;
    // The camera's axes, as gluLookAt builds them.
    double forward[3] = {center[0] - eye[0], center[1] - eye[1], center[2] - eye[2]};
    const double length = std::sqrt(forward[0] * forward[0] + forward[1] * forward[1] + forward[2] * forward[2]);
    for (double& f : forward)
        f /= length > 0 ? length : 1.0;
    // side = forward x up, up = (0, 1, 0)
    double side[3] = {-forward[2], 0.0, forward[0]};
    const double sideLength = std::sqrt(side[0] * side[0] + side[2] * side[2]);
    // Looking straight up or down leaves side at zero length; dividing by 1 then keeps it zero,
    // and every pixel gets the forward ray.
    for (double& s : side)
        s /= sideLength > 0 ? sideLength : 1.0;
    // up = side x forward
    const double up[3] = {side[1] * forward[2] - side[2] * forward[1], side[2] * forward[0] - side[0] * forward[2],
                          side[0] * forward[1] - side[1] * forward[0]};

    const double halfHeight = std::tan(FieldOfView(width, height) * kPi / 360.0);
    const double halfWidth = halfHeight * width / height;
    // Maps pixel middles to -1..1 across the view: in a window 4 wide, x = 0 gives -0.75 and x = 3
    // gives 0.75. The next line flips the sign, since window y grows downwards.
    const double nx = (2.0 * (x + 0.5) / width - 1.0) * halfWidth;
    const double ny = (1.0 - 2.0 * (y + 0.5) / height) * halfHeight;
    cRay ray{};
    for (int i = 0; i < 3; ++i) {
        ray.origin[i] = eye[i];
        ray.direction[i] = forward[i] + nx * side[i] + ny * up[i];
    }
    return ray;
}

bool RayMeetsPlane(const cRay& ray, int axis, double value, double hit[3])
{
    const double d = ray.direction[axis];
    if (std::fabs(d) < 1e-12)
        return false;
    const double t = (value - ray.origin[axis]) / d;
    // An eye lying on the plane (t = 0) counts as a miss too, and hit is left unwritten.
    if (t <= 0)
        return false;
    for (int i = 0; i < 3; ++i)
        hit[i] = ray.origin[i] + t * ray.direction[i];
    return true;
}

bool FrontPoint(int x, int y, int width, int height, double distance, double planeZ, double& px, double& py)
{
    if (width <= 0 || height <= 0)
        return false;
    const double eye[3] = {0.0, 0.0, distance}, center[3] = {0.0, 0.0, 0.0};
    double hit[3];
    if (!RayMeetsPlane(PixelRay(x, y, width, height, eye, center), 2, planeZ, hit))
        return false;
    px = hit[0];
    py = hit[1];
    return true;
}
