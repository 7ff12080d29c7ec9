// SPDX-License-Identifier: GPL-3.0-or-later
// What the front screens draw alike: the camera on the z axis looking at the
// origin, the foam background behind everything, and the random pick of a
// place for the next explosion.
#pragma once
#include <GL/gl.h>

#include <cstdint>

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
//
// A screen can keep more than the picture: what it draws on the picture that
// stays the same for many frames (text that changes only on a key, a picture
// at rest), its still part. It starts such a frame with StartFrame(key), the
// key naming everything the still part shows; on a key other than the last
// one kept it gets the bare picture, draws the still part, and KeepStill
// keeps the window as it then stands. Frames with the same key get that copy
// back: the still part costs nothing more than the picture alone.
class cBackdrop {
public:
    cBackdrop();
    cBackdrop(const cBackdrop&) = delete;
    cBackdrop& operator=(const cBackdrop&) = delete;

    // Begins a front screen's frame: clears the colour and depth buffers,
    // puts the camera at kFrontCameraDistance and draws the picture in white.
    // The colour stays white.
    void StartFrame();

    // Begins a frame as StartFrame does, for a screen with a still part named
    // by stillKey. True: the copy kept for that key is back in the window,
    // still part included, with the picture's depth everywhere (the depth the
    // still part left is not kept: a screen whose later drawing is hidden
    // behind its still part redraws that depth itself). False: the window
    // holds the bare picture; the screen draws its still part now and then
    // calls KeepStill. Selection and feedback get the picture's quad and
    // false, and keep nothing.
    bool StartFrame(std::uint64_t stillKey);

    // Begins a frame as StartFrame(stillKey) does, for a screen that draws an
    // opaque part wholly in front of the picture (by a good margin in depth)
    // before the picture: when the copy for the key is at hand, only the
    // buffers are cleared (the depth to the picture's) and true is returned;
    // the screen draws its front part, then DrawBehind puts the copy back
    // where that part left the picture bare, so those pixels are textured
    // once. False: as StartFrame(stillKey) returning false.
    bool StartFrameInFront(std::uint64_t stillKey);
    // Puts the copy back wherever the depth is still the picture's; the depth
    // stays as it is.
    void DrawBehind() const;

    // Keeps what the viewport shows now for the key of the last StartFrame
    // that returned false, so the next frames with that key get it back.
    // Does nothing after a StartFrame that returned true, nor in selection
    // or feedback.
    void KeepStill();

    // Draws the picture in its place, leaving the matrix and the colour as
    // they were. The copy kept from the first frame holds the picture as
    // StartFrame draws it: on freshly cleared buffers, in white. A backdrop
    // used with still parts draws the picture itself here.
    void Draw() const;

    cTexture texture;  // "textures/Mousse.jpg", missing when it cannot be read
    cDisplayList list; // the 7 x 7 quad

    // False keeps nothing: every frame draws the picture and the still part
    // in full, as they are composed. Frames look the same either way; tests
    // compare the two.
    bool keepCopies = true;

    // How much the picture is enlarged for a viewport of width x height
    // pixels: 1 up to the width the picture covers, more beyond.
    static float CoverScale(int width, int height);

private:
    // What the copy holds: the bare picture, or a still part on it.
    enum class Held : std::uint8_t { Nothing, Picture, Still };

    // True when the copy holds what is asked for the current viewport, in a
    // frame drawn for real.
    bool Holds(Held held, std::uint64_t key, const GLint viewport[4]) const;
    // Clears the colour and the depth (to depth), puts the camera at
    // kFrontCameraDistance and the colour to white: how every frame begins.
    void Clear(GLfloat depth) const;
    void DrawInPlace(float scale) const;
    // After the picture was drawn in place: notes its depth, to be kept with
    // the copy that KeepCopy takes.
    void NoteDepth(const GLint viewport[4]) const;
    void KeepCopy(const GLint viewport[4], Held held, std::uint64_t key) const;
    void DrawCopy(bool behind = false) const;

    mutable cTexture copy;                   // the window as a frame left it; none before
    mutable GLint copyViewport[4] = {0, 0, 0, 0};
    mutable GLfloat copyDepth = 1.0f;        // the depth the picture leaves in the window
    mutable GLfloat pictureDepth = 1.0f;     // the same, read for the copy being made
    mutable Held held = Held::Nothing;
    mutable std::uint64_t heldKey = 0;       // the still part's key, when held is Still
    Held pending = Held::Nothing;            // what KeepStill keeps: Still after a StartFrame(key) miss
    std::uint64_t pendingKey = 0;
};
