// SPDX-License-Identifier: GPL-3.0-or-later
// What reaches OpenGL, captured through feedback mode: every point and
// polygon after transformation, with its colour and texture coordinates.
// Drawing happens in the shared test context (GlTestContext) with the state
// the game sets at start-up.
#pragma once
#include <GL/gl.h>

#include <functional>
#include <vector>

// Makes the shared test context current (created on first use) and sets the
// state the game sets at start-up: texturing on, additive blend function,
// back-face culling, depth test. False when there is no display.
bool UseGameGlState();

struct cFeedbackVertex {
    float x, y, z;     // drawing-space coordinates (window coordinates mapped back)
    float r, g, b, a;
    float s, t;
};

struct cFeedback {
    std::vector<cFeedbackVertex> points;
    std::vector<std::vector<cFeedbackVertex>> polygons;
    // Every polygon vertex, in the order drawn.
    std::vector<cFeedbackVertex> PolygonVertices() const;
};

// Runs draw in feedback mode with an orthographic view of the cube
// [-extent, extent] on each axis (identity model-view unless draw changes
// it) and returns what was drawn, in drawing-space coordinates.
cFeedback CaptureFeedback(float extent, const std::function<void()>& draw);
