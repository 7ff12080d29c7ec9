// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing an effect at many places through UpdateAndCollect, AppendVertices
// and DrawVertices (the playing screen's batches), or through UpdateAndDraw
// where black changes nothing, shows the same picture as whole squares drawn
// at every place, while the squares leave out the black part of their
// picture. Where black does change the picture, UpdateAndDraw keeps it.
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

// How DrawFrames sends the squares.
enum class Route {
    Whole,   // UpdateAndDraw at every place, with depth written (so nothing is cut)
    Drawn,   // UpdateAndDraw at every place, as the screens draw effects
    Batched, // UpdateAndCollect, AppendVertices at every place, one DrawVertices
};

// The effect of Define on a picture, started on a frozen clock with a fixed
// seed (so every run draws the same frames), under a perspective projection
// of the test window.
struct cEffectScene {
    cTestPool records{400};
    cParticleSystem effect;

    explicit cEffectScene(GLuint texture)
    {
        ClockFreeze(80000);
        SRand(11);
        Define(effect, texture);
        effect.Start(-1);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, static_cast<double>(GlTestContext::Width()) / GlTestContext::Height(), 0.1, 100.0);
        glMatrixMode(GL_MODELVIEW);
    }
    ~cEffectScene() { ClockRelease(); }
};

// Twelve frames of the effect at kPlaces places along x and z, as a screen
// draws it, seen in perspective; the last frame's picture.
std::vector<unsigned char> DrawFrames(Route route, GLuint texture, std::vector<cParticleVertex>* lastBatch)
{
    cEffectScene scene(texture);
    cParticleSystem& effect = scene.effect;
    cTestPool& records = scene.records;
    std::vector<cParticleSprite> sprites;
    std::vector<cParticleVertex> batch;
    glEnable(GL_BLEND);
    // Depth that is written (always passing, so the colours stay the same)
    // would keep even the black of a square: such squares are drawn whole.
    glDepthMask(route == Route::Whole ? GL_TRUE : GL_FALSE);
    glDepthFunc(GL_ALWAYS);
    for (int frame = 0; frame < 12; ++frame) {
        ClockAdvance(25);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        gluLookAt(3.0, 3.0, 8.0, 3.0, 0.3, 2.0, 0.0, 1.0, 0.0);
        batch.clear();
        for (int place = 0; place < kPlaces; ++place) {
            const float x = static_cast<float>(place), z = static_cast<float>(place % 3);
            if (route == Route::Batched) {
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
        if (route == Route::Batched)
            effect.DrawVertices(batch.data(), static_cast<int>(batch.size()));
    }
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (lastBatch)
        *lastBatch = batch;
    return GlTestContext::ReadPixels(0, 0, GlTestContext::Width(), GlTestContext::Height());
}

class Batches : public ::testing::TestWithParam<bool> {};

} // namespace

TEST_P(Batches, ShowWhatDrawingAtEveryPlaceShowsAndLeaveOutTheBlackOfThePicture)
{
    if (!UseGameGlState())
        GTEST_SKIP() << "no X display";
    const GLuint texture = MakeBandTexture(GetParam());
    const std::vector<unsigned char> whole = DrawFrames(Route::Whole, texture, nullptr);
    const std::vector<unsigned char> drawn = DrawFrames(Route::Drawn, texture, nullptr);
    std::vector<cParticleVertex> batch;
    const std::vector<unsigned char> batched = DrawFrames(Route::Batched, texture, &batch);
    glDeleteTextures(1, &texture);

    int lit = 0;
    for (unsigned char channel : whole)
        lit += channel > 20;
    EXPECT_GT(lit, 500) << "the effect shows";
    // Only rounding: the corners are placed by the program instead of the
    // model-view matrix, and the squares are cut.
    for (const std::vector<unsigned char>* cut : {&drawn, &batched}) {
        ASSERT_EQ(cut->size(), whole.size());
        int largest = 0;
        for (std::size_t i = 0; i < whole.size(); ++i)
            largest = std::max(largest, std::abs(whole[i] - (*cut)[i]));
        EXPECT_LE(largest, 3) << (cut == &drawn ? "UpdateAndDraw" : "batches");
    }

    // The squares are cut to the band (a margin of a texel or so either
    // side), at least the larger ones.
    ASSERT_FALSE(batch.empty());
    const auto cut = std::count_if(batch.begin(), batch.end(),
                                   [](const cParticleVertex& v) { return v.s > 0.3f && v.s < 0.7f; });
    EXPECT_GT(cut, 0);
}

// Without blending the black of a square's picture covers what lies behind
// it: UpdateAndDraw draws such squares whole.
TEST(BatchesWithoutBlending, KeepTheBlackOfThePicture)
{
    if (!UseGameGlState())
        GTEST_SKIP() << "no X display";
    const GLuint texture = MakeBandTexture(false);
    std::vector<unsigned char> picture;
    {
        cEffectScene scene(texture);
        glDisable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        for (int frame = 0; frame < 12; ++frame) {
            ClockAdvance(25);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glLoadIdentity();
            gluLookAt(0.5, 1.0, 4.0, 0.5, 0.3, 0.5, 0.0, 1.0, 0.0);
            scene.effect.UpdateAndDraw(scene.records.pool, true);
        }
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glDepthMask(GL_TRUE);
        picture = GlTestContext::ReadPixels(0, 0, GlTestContext::Width(), GlTestContext::Height());
    }
    glDeleteTextures(1, &texture);
    int black = 0;
    for (std::size_t i = 0; i + 2 < picture.size(); i += 3)
        black += picture[i] < 10 && picture[i + 1] < 10 && picture[i + 2] < 10;
    EXPECT_GT(black, 2000) << "the black beside the band was left out";
}

INSTANTIATE_TEST_SUITE_P(Pictures, Batches, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Mipmapped" : "Single"; });
