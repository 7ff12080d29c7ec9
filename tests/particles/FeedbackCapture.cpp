// SPDX-License-Identifier: GPL-3.0-or-later
#include "FeedbackCapture.h"

#include "GlTestContext.h"

#include <cstdlib>

namespace {

// Large enough that window coordinates keep the drawing-space precision the
// tests compare with.
constexpr int kViewportSide = 2000;

} // namespace

bool UseGameGlState()
{
    // The OpenGL calls below need a current context, so nothing is set when there is none.
    if (!GlTestContext::Ensure())
        return false;
    GlTestContext::Reset();
    glEnable(GL_POINT_SMOOTH);
    glPointSize(4.0f);
    glShadeModel(GL_SMOOTH);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // Culling affects what a capture holds, since back-facing polygons are dropped before
    // feedback. Depth testing and blending come later and remove nothing from it.
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    return true;
}

// Joins the polygons end to end; the boundaries between them are lost.
std::vector<cFeedbackVertex> cFeedback::PolygonVertices() const
{
    std::vector<cFeedbackVertex> all;
    for (const auto& polygon : polygons)
        all.insert(all.end(), polygon.begin(), polygon.end());
    return all;
}

cFeedback CaptureFeedback(float extent, const std::function<void()>& draw)
{
    // Room for 1048576 values; a point takes 12, its token and 11 for the vertex. If the buffer
    // overflows, glRenderMode returns a negative count, the reading loop does not run and the
    // result is empty.
    std::vector<GLfloat> buffer(1 << 20);
    // OpenGL requires the buffer to be set before feedback mode is entered.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);

    glViewport(0, 0, kViewportSide, kViewportSide);
    glDepthRange(0.0, 1.0);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-extent, extent, -extent, extent, -extent, extent);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    draw();
    // draw may leave another matrix mode selected, so each pop names its stack first.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);

    const GLint count = glRenderMode(GL_RENDER);
    cFeedback result;
    // With an extent of 2, window position 1500 maps to 1500 / 2000 * 4 - 2 = 1.
    const auto scale = [extent](float window) { return window / kViewportSide * 2.0f * extent - extent; };
    const auto vertexAt = [&](GLint& i) {
        cFeedbackVertex v;
        v.x = scale(buffer[i]);
        v.y = scale(buffer[i + 1]);
        // Window depth 0..1 maps back to eye z from +extent (near) to -extent (far).
        v.z = extent - buffer[i + 2] * 2.0f * extent;
        v.r = buffer[i + 3];
        v.g = buffer[i + 4];
        v.b = buffer[i + 5];
        v.a = buffer[i + 6];
        v.s = buffer[i + 7];
        v.t = buffer[i + 8];
        // Three coordinates, four colour values and four texture coordinates make 11; the last two
        // texture coordinates are passed over. Moving i here means vertices must be read in buffer
        // order.
        i += 11;
        return v;
    };
    for (GLint i = 0; i < count;) {
        const GLint token = static_cast<GLint>(buffer[i++]);
        switch (token) {
        case GL_POINT_TOKEN:
            result.points.push_back(vertexAt(i));
            break;
        case GL_POLYGON_TOKEN: {
            // The vertex count is read from the buffer because clipping can change it.
            const GLint n = static_cast<GLint>(buffer[i++]);
            std::vector<cFeedbackVertex> polygon;
            for (GLint k = 0; k < n; ++k)
                polygon.push_back(vertexAt(i));
            result.polygons.push_back(polygon);
            break;
        }
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            // A line has two vertices of 11 values each.
            i += 22;
            break;
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            i += 11;
            break;
        case GL_PASS_THROUGH_TOKEN:
            i += 1;
            break;
        default:
            std::abort(); // a token this capture does not know: the buffer cannot be read further
        }
    }
    return result;
}
