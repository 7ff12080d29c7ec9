// SPDX-License-Identifier: GPL-3.0-or-later
// The game's perspective for a window of any shape, and the way back from a
// pixel of the window to the scene, for the mouse. No OpenGL here: the
// screens' click handlers and the tests work it out by hand, exactly as
// OnReshape sets it up.
#pragma once

// The vertical field of view in degrees for a window of width x height
// pixels: 45, or more for a window narrower than 4:3, so that such a window
// still shows the whole width a 4:3 window shows (nothing is cut off at the
// sides; more is seen above and below).
double FieldOfView(int width, int height);

// A half-line from the eye through a pixel.
struct cRay {
    double origin[3];
    double direction[3]; // not of unit length
};

// The ray through the pixel (x, y) (from the top left corner; the pixel's
// middle) of a width x height window, for an eye at eye looking at center
// with +y up, through the game's perspective.
cRay PixelRay(int x, int y, int width, int height, const double eye[3], const double center[3]);

// Where the ray meets the plane axis = value (axis 0 x, 1 y, 2 z): false when
// it runs parallel to it or meets it behind the eye.
bool RayMeetsPlane(const cRay& ray, int axis, double value, double hit[3]);

// For the front screens, whose camera stands on the z axis at distance
// looking at the origin: where the pixel (x, y) lands on the plane z = planeZ.
// False when it does not land there (a window of no size).
bool FrontPoint(int x, int y, int width, int height, double distance, double planeZ, double& px, double& py);
