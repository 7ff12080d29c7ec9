// What the front screens draw alike: the camera on the z axis looking at the
// origin, the foam background behind everything, and the random pick of a
// place for the next explosion.
#pragma once
#include <GL/gl.h>

// The camera distance of the menu, the level-set choice, the options and the
// help page; the intro and the congratulations look from 3 units.
inline constexpr double kFrontCameraDistance = 4.375;

// Model-view matrix: identity, then the camera at (0, 0, distance) looking at
// the origin with +y up.
void LookAtOrigin(double distance);

// A random whole number below count from the game's generator:
// Rand() x count / 32768.
int RandomBelow(int count);

// The 7 x 7 foam picture 1.8 units behind the origin. With the camera at
// kFrontCameraDistance it fills a 4:3 view.
class cBackdrop {
public:
    cBackdrop();
    ~cBackdrop();
    cBackdrop(const cBackdrop&) = delete;
    cBackdrop& operator=(const cBackdrop&) = delete;

    // Draws the picture in its place, leaving the matrix and the colour as
    // they were (the caller sets the colour, white in every screen).
    void Draw() const;

    int texture; // "textures/Mousse.jpg", -1 when missing
    GLuint list; // the 7 x 7 quad
};
