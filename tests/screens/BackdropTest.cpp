// SPDX-License-Identifier: GPL-3.0-or-later
// The foam background: after its first frame the screens get a copy of what
// it drew, which must be the same picture and leave the same depth; it
// covers views of every shape; it survives viewports beyond the driver.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <string>
#include <vector>

#include "Backdrop.h"
#include "GlTestContext.h"
#include "ScreenFixture.h"
#include "Texture.h"

namespace {

// A flat untextured square of half-side 0.2 at depth z, in the given colour.
void Square(float z, float r, float g, float b)
{
    glDisable(GL_TEXTURE_2D);
    glColor3f(r, g, b);
    glBegin(GL_QUADS);
    glVertex3f(-0.2f, -0.2f, z);
    glVertex3f(0.2f, -0.2f, z);
    glVertex3f(0.2f, 0.2f, z);
    glVertex3f(-0.2f, 0.2f, z);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

// One front-screen frame: clear, camera, background, then a red square
// behind the background (hidden) and a green one in front of it, both over
// the middle of the window. Gives the window's pixels.
std::vector<unsigned char> Frame(const cBackdrop& background, const GLint viewport[4])
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    LookAtOrigin(kFrontCameraDistance);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    background.Draw();
    glPushMatrix();
    glTranslatef(-0.5f, 0.0f, 0.0f);
    Square(-2.5f, 1.0f, 0.0f, 0.0f);
    glTranslatef(1.0f, 0.0f, 0.0f);
    Square(0.5f, 0.0f, 1.0f, 0.0f);
    glPopMatrix();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    return GlTestContext::ReadPixels(viewport[0], viewport[1], viewport[2], viewport[3]);
}

int CountDifferentBytes(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        count += a[i] != b[i];
    return count;
}

class BackdropTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped())
            return;
        // Squares of one pixel and colour ramps: a copy put back one texel
        // off, stretched or flipped would not match.
        folder.Write("textures/Mousse.jpg", CheckedJpeg(1024, 1024, 1));
    }
};

TEST_F(BackdropTest, LaterFramesShowTheFirstFramesPictureAndHideWhatLiesBehindIt)
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    cBackdrop background;
    ASSERT_TRUE(background.texture.Valid());
    const std::vector<unsigned char> first = Frame(background, viewport);
    for (int frame = 1; frame <= 2; ++frame)
        EXPECT_EQ(CountDifferentBytes(Frame(background, viewport), first), 0) << "frame " << frame;

    // The green square in front shows; the red one behind does not.
    const int w = viewport[2], h = viewport[3];
    auto pixel = [&](int x, int y) {
        const unsigned char* p = &first[(static_cast<std::size_t>(y) * w + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(w / 2 + w / 8, h / 2), (std::vector<int>{0, 255, 0}));
    const std::vector<int> behind = pixel(w / 2 - w / 9, h / 2);
    EXPECT_FALSE(behind[0] > 200 && behind[1] < 60 && behind[2] < 60) << "the red square shows through";
}

TEST_F(BackdropTest, AnotherViewportGetsItsOwnPicture)
{
    GLint full[4];
    glGetIntegerv(GL_VIEWPORT, full);
    const GLint half[4] = {full[2] / 4, full[3] / 4, full[2] / 2, full[3] / 2};

    // What a fresh background draws in the smaller viewport, in place.
    std::vector<unsigned char> expected;
    {
        cBackdrop fresh;
        glViewport(half[0], half[1], half[2], half[3]);
        expected = Frame(fresh, half);
    }

    // A background that first served the whole window, then the smaller
    // viewport for two frames.
    cBackdrop background;
    glViewport(full[0], full[1], full[2], full[3]);
    Frame(background, full);
    Frame(background, full);
    glViewport(half[0], half[1], half[2], half[3]);
    EXPECT_EQ(CountDifferentBytes(Frame(background, half), expected), 0);
    EXPECT_EQ(CountDifferentBytes(Frame(background, half), expected), 0);
    glViewport(full[0], full[1], full[2], full[3]);
}

} // namespace

namespace {

// Views of several shapes, as the game's reshape sets them: the viewport
// from the bottom left of the test window and the 45 degree perspective.
struct ViewShape {
    const char* name;
    int width;
    int height;
};

void SetView(const ViewShape& shape) { ::SetView(shape.width, shape.height); }

class BackdropShapeTest : public BackdropTest, public testing::WithParamInterface<ViewShape> {
protected:
    void TearDown() override
    {
        if (!IsSkipped())
            SetView({"window", GlTestContext::Width(), GlTestContext::Height()});
        BackdropTest::TearDown();
    }
};

} // namespace

// The picture reaches every edge of the view, whatever its shape: no black
// bars at the sides of a wide window, on the first frame (drawn) and on the
// next (the kept copy).
TEST_P(BackdropShapeTest, ThePictureCoversEveryEdgeOfTheView)
{
    const ViewShape shape = GetParam();
    WritePicture("Mousse.jpg", 40, 90, 200);
    SetView(shape);
    cBackdrop background;
    for (int frame = 0; frame < 2; ++frame) {
        background.StartFrame();
        const std::vector<unsigned char> pixels = GlTestContext::ReadPixels(0, 0, shape.width, shape.height);
        auto blue = [&](int x, int y) { return pixels[(static_cast<std::size_t>(y) * shape.width + x) * 3 + 2]; };
        int bare = 0;
        for (int x = 0; x < shape.width; ++x)
            bare += (blue(x, 0) < 150) + (blue(x, shape.height - 1) < 150);
        for (int y = 0; y < shape.height; ++y)
            bare += (blue(0, y) < 150) + (blue(shape.width - 1, y) < 150);
        EXPECT_EQ(bare, 0) << shape.name << ", frame " << frame << ": edge pixels without the picture";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BackdropShapeTest,
                         testing::Values(ViewShape{"4:3", 640, 480}, ViewShape{"5:4", 600, 480},
                                         ViewShape{"16:10", 640, 400}, ViewShape{"16:9", 640, 360},
                                         ViewShape{"21:9", 640, 274}, ViewShape{"32:9", 640, 180},
                                         ViewShape{"portrait", 270, 480}),
                         [](const testing::TestParamInfo<ViewShape>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += (*c == ':') ? '_' : *c;
                             return name;
                         });

// Up to the width the picture covers by itself (4:3, 5:4, portrait), every
// frame is exactly what the plain 7 x 7 quad 1.8 units back gives, as it
// always was: the enlargement applies only where the view is wider.
TEST_F(BackdropTest, ViewsThePictureAlreadyCoversAreDrawnAsThePlainQuad)
{
    const ViewShape shapes[] = {{"4:3", 640, 480}, {"5:4", 600, 480}, {"portrait", 270, 480}};
    for (const ViewShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        SetView(shape);
        std::vector<unsigned char> plain;
        {
            const GLuint texture = static_cast<GLuint>(LoadTexture("textures/Mousse.jpg", false, false));
            const GLuint quad = MakeQuadList(texture, 7.0f, 7.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            LookAtOrigin(kFrontCameraDistance);
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            glPushMatrix();
            glTranslatef(0.0f, 0.0f, -1.8f);
            glCallList(quad);
            glPopMatrix();
            plain = GlTestContext::ReadPixels(0, 0, shape.width, shape.height);
            glDeleteLists(quad, 1);
            glDeleteTextures(1, &texture);
        }
        cBackdrop background;
        for (int frame = 0; frame < 3; ++frame) {
            background.StartFrame();
            EXPECT_EQ(CountDifferentBytes(GlTestContext::ReadPixels(0, 0, shape.width, shape.height), plain), 0)
                << "frame " << frame;
        }
        EXPECT_EQ(cBackdrop::CoverScale(shape.width, shape.height), 1.0f);
    }
    SetView({"window", GlTestContext::Width(), GlTestContext::Height()});
}

// A viewport far beyond the window (a display mode of 2147483647 x
// 2147483647 asks for one; the driver holds it to its own limit): the
// background is drawn without a kept copy, and the driver is never asked for
// a copy of that size.
TEST_F(BackdropTest, AViewportBeyondTheWindowAndTheDriversLimitsDrawsWithoutACopy)
{
    WritePicture("Mousse.jpg", 40, 90, 200);
    glViewport(0, 0, 2147483647, 2147483647);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    ASSERT_GT(viewport[2], GlTestContext::Width());
    while (glGetError() != GL_NO_ERROR) {
    }
    {
        cBackdrop background;
        for (int frame = 0; frame < 3; ++frame) {
            background.StartFrame();
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "frame " << frame;
            // The middle of the view lies far outside the window; the
            // window's own corner still shows the picture.
            EXPECT_GT(GlTestContext::Pixel(0, 0)[2], 150) << "frame " << frame;
            // What the frame bound last is the foam picture itself, not a
            // copy the size of the viewport.
            GLint width = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
            EXPECT_LE(width, GlTestContext::Width()) << "frame " << frame;
        }
    }
    SetView({"window", GlTestContext::Width(), GlTestContext::Height()});
}

// A screen that draws an opaque part before the picture (the turning menu
// prism) and then puts the kept picture behind it gets the same pixels and
// the same depth as one that draws the picture first.
TEST_F(BackdropTest, APictureDrawnBehindGivesTheSamePixelsAndDepthAsOneDrawnFirst)
{
    const int w = GlTestContext::Width(), h = GlTestContext::Height();
    const auto depths = [&] {
        std::vector<float> values(static_cast<std::size_t>(w) * h);
        glReadPixels(0, 0, w, h, GL_DEPTH_COMPONENT, GL_FLOAT, values.data());
        return values;
    };
    // The green square in front, tilted so its depth varies across it.
    const auto square = [] {
        glPushMatrix();
        glRotatef(30.0f, 0.0f, 1.0f, 0.0f);
        Square(0.5f, 0.0f, 1.0f, 0.0f);
        glPopMatrix();
    };
    cBackdrop first;
    std::vector<unsigned char> expected;
    std::vector<float> expectedDepth;
    for (int frame = 0; frame < 2; ++frame) {
        if (!first.StartFrame(7))
            first.KeepStill();
        square();
        expected = GlTestContext::ReadPixels(0, 0, w, h);
        expectedDepth = depths();
    }
    cBackdrop behind;
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        if (behind.StartFrameInFront(7)) {
            square();
            behind.DrawBehind();
        } else {
            behind.KeepStill();
            square();
        }
        EXPECT_EQ(CountDifferentBytes(GlTestContext::ReadPixels(0, 0, w, h), expected), 0);
        const std::vector<float> depth = depths();
        int differentDepths = 0;
        for (std::size_t i = 0; i < depth.size(); ++i)
            differentDepths += depth[i] != expectedDepth[i];
        EXPECT_EQ(differentDepths, 0);
    }
}
