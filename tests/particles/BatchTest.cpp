// Drawing an effect at many places through UpdateAndCollect, AppendVertices
// and DrawVertices (the playing screen's batches) shows the same picture as
// UpdateAndDraw at every place, while the squares leave out the black part
// of their picture.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Clock.h"
#include "FeedbackCapture.h"
#include "GlTestContext.h"
#include "ParticleSystem.h"
#include "ParticleTestKit.h"
#include "Random.h"

namespace {

constexpr int kSize = 64;
constexpr int kPlaces = 6;

// A picture black but for an orange band over columns 24 to 39, as the
// flame's picture is black around the flame.
GLuint MakeBandTexture(bool mipmapped)
{
    std::vector<unsigned char> rgb(kSize * kSize * 3, 0);
    for (int y = 4; y < kSize - 4; ++y)
        for (int x = 24; x < 40; ++x) {
            unsigned char* t = &rgb[(y * kSize + x) * 3];
            t[0] = 250, t[1] = static_cast<unsigned char>(120 + 2 * y), t[2] = 40;
        }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmapped) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB, kSize, kSize, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kSize, kSize, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// A flame-like effect: particles spread around pos, rising, shrinking.
void Define(cParticleSystem& effect, GLuint texture)
{
    effect.texture = static_cast<std::int32_t>(texture);
    effect.pos = {0.5f, 0.1f, 0.5f};
    effect.total = 60;
    effect.emitsPerMsMin = 0.1f, effect.emitsPerMsMax = 0.2f;
    effect.rMax = 0.3f, effect.tMax = 6.28f;
    effect.yawMin = 1.2f, effect.yawMax = 1.57f;
    effect.speedMin = 0.0005f, effect.speedMax = 0.001f;
    effect.lifeMin = 200.0f, effect.lifeMax = 600.0f;
    effect.startSizeMin = 0.15f, effect.startSizeMax = 0.3f;
    effect.endSizeMin = 0.05f, effect.endSizeMax = 0.1f;
    effect.startColourMin = {1.0f, 0.5f, 0.2f, 0.4f};
    effect.startColourMax = {1.0f, 0.8f, 0.3f, 0.6f};
    effect.endColourMin = {0.8f, 0.1f, 0.0f, 0.0f};
    effect.endColourMax = {1.0f, 0.3f, 0.1f, 0.1f};
    effect.force = {0.0f, 0.0f, 0.0f};
}

// Twelve frames of the effect at kPlaces places along x and z, as a screen
// draws it, seen in perspective; the last frame's picture.
std::vector<unsigned char> DrawFrames(bool batched, GLuint texture, std::vector<cParticleVertex>* lastBatch)
{
    const int w = GlTestContext::Width(), h = GlTestContext::Height();
    ClockFreeze(80000);
    SRand(11);
    cTestPool records(400);
    cParticleSystem effect;
    Define(effect, texture);
    effect.Start(-1);
    std::vector<cParticleSprite> sprites;
    std::vector<cParticleVertex> batch;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(w) / h, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (int frame = 0; frame < 12; ++frame) {
        ClockAdvance(25);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        gluLookAt(3.0, 3.0, 8.0, 3.0, 0.3, 2.0, 0.0, 1.0, 0.0);
        batch.clear();
        for (int place = 0; place < kPlaces; ++place) {
            const float x = static_cast<float>(place), z = static_cast<float>(place % 3);
            if (batched) {
                if (place < 2)
                    effect.UpdateAndCollect(records.pool, place == 0, sprites);
                effect.AppendVertices(sprites, x, 0.0f, z, batch);
            } else {
                glPushMatrix();
                glTranslatef(x, 0.0f, z);
                effect.UpdateAndDraw(records.pool, place == 0);
                glPopMatrix();
            }
        }
        if (batched)
            effect.DrawVertices(batch.data(), static_cast<int>(batch.size()));
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    ClockRelease();
    if (lastBatch)
        *lastBatch = batch;
    return GlTestContext::ReadPixels(0, 0, w, h);
}

class Batches : public ::testing::TestWithParam<bool> {};

} // namespace

TEST_P(Batches, ShowWhatDrawingAtEveryPlaceShowsAndLeaveOutTheBlackOfThePicture)
{
    if (!UseGameGlState())
        GTEST_SKIP() << "no X display";
    const GLuint texture = MakeBandTexture(GetParam());
    const std::vector<unsigned char> one = DrawFrames(false, texture, nullptr);
    std::vector<cParticleVertex> batch;
    const std::vector<unsigned char> all = DrawFrames(true, texture, &batch);
    glDeleteTextures(1, &texture);

    ASSERT_EQ(one.size(), all.size());
    int lit = 0, largest = 0;
    for (std::size_t i = 0; i < one.size(); ++i) {
        lit += one[i] > 20;
        largest = std::max(largest, std::abs(one[i] - all[i]));
    }
    EXPECT_GT(lit, 500) << "the effect shows";
    // Only rounding: the corners are placed by the program instead of the
    // model-view matrix, and the squares are cut.
    EXPECT_LE(largest, 3);

    // The squares are cut to the band (a margin of a texel or so either
    // side), at least the larger ones.
    ASSERT_FALSE(batch.empty());
    const auto cut = std::count_if(batch.begin(), batch.end(),
                                   [](const cParticleVertex& v) { return v.s > 0.3f && v.s < 0.7f; });
    EXPECT_GT(cut, 0);
}

INSTANTIATE_TEST_SUITE_P(Pictures, Batches, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Mipmapped" : "Single"; });
