// The foam background: after its first frame the screens get a copy of what
// it drew, which must be the same picture and leave the same depth.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "Backdrop.h"
#include "GlTestContext.h"
#include "ScreenFixture.h"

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
    ASSERT_NE(background.texture, -1);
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
