// What the front screens draw alike: the camera on the z axis looking at the
// origin, the foam background behind everything, and the random pick of a
// place for the next explosion.
#pragma once
#include <GL/gl.h>

#include "GlObjects.h"

// The camera distance of the menu, the level-set choice, the options and the
// help page; the intro and the congratulations look from 3 units.
inline constexpr double kFrontCameraDistance = 4.375;

// Model-view matrix: identity, then the camera at (0, 0, distance) looking at
// the origin with +y up.
void LookAtOrigin(double distance);

// The 7 x 7 foam picture 1.8 units behind the origin. With the camera at
// kFrontCameraDistance and the game's 45 degree view it fills a 4:3 view; a
// view wider than the picture (beyond about 1.37:1, such as 16:10 or 16:9)
// gets the picture enlarged about its middle until it reaches the view's
// sides, so no shape of window shows black bars. Up to that width it is drawn
// at its own size, exactly as always.
//
// The picture never moves, so drawing it through the perspective every frame
// would redo the same texture work over the whole window. The first Draw at a
// viewport draws it and keeps a copy of what landed in the window, with the
// depth it left there; later frames put that copy back pixel for pixel, which
// the software renderer does in well under half the time.
class cBackdrop {
public:
    cBackdrop();
    cBackdrop(const cBackdrop&) = delete;
    cBackdrop& operator=(const cBackdrop&) = delete;

    // Begins a front screen's frame: clears the colour and depth buffers,
    // puts the camera at kFrontCameraDistance and draws the picture in white.
    // The colour stays white.
    void StartFrame() const;

    // Draws the picture in its place, leaving the matrix and the colour as
    // they were. The copy kept from the first frame holds the picture as
    // StartFrame draws it: on freshly cleared buffers, in white.
    void Draw() const;

    cTexture texture;  // "textures/Mousse.jpg", missing when it cannot be read
    cDisplayList list; // the 7 x 7 quad

    // How much the picture is enlarged for a viewport of width x height
    // pixels: 1 up to the width the picture covers, more beyond.
    static float CoverScale(int width, int height);

private:
    void DrawInPlace(float scale) const;
    void KeepCopy(const GLint viewport[4]) const;
    void DrawCopy() const;

    mutable cTexture copy;                   // the window as the first frame left it; none before
    mutable GLint copyViewport[4] = {0, 0, 0, 0};
    mutable GLfloat copyDepth = 1.0f;        // the depth the picture leaves in the window
};
