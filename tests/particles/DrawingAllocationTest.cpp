// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing effects in a real OpenGL context allocates nothing of ours. The
// driver allocates memory of its own through malloc while it draws, so only
// operator new, which all of the effects' code would use, is counted (in
// this program only: CountedNew.cpp is linked into no other).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <string>

#include "CountedNew.h"
#include "FeedbackCapture.h"
#include "ParticleManager.h"
#include "ScreenRun.h"
#include "TestImages.h"

TEST(ParticleDrawingAllocation, FramesAllocateNothingOfOurs)
{
    if (!UseGameGlState())
        GTEST_SKIP() << "no X display";
    cScreenRun screen;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const unsigned char grey[3 * 4] = {128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, grey);
    screen.flame->texture = static_cast<int>(texture);
    glEnable(GL_BLEND);
    // The counting itself works: a string of this length is allocated.
    counting = true;
    { std::string probe(200, 'x'); }
    counting = false;
    ASSERT_GT(allocations.load(), 0);
    // With depth written the squares go out whole; without (as the screens
    // draw effects) cut, through the effect's own batch.
    for (const bool depthWritten : {true, false}) {
        SCOPED_TRACE(depthWritten ? "whole squares" : "cut squares");
        glDepthMask(depthWritten ? GL_TRUE : GL_FALSE);
        // Warm up, so the driver has built whatever it keeps for this
        // drawing and the batch has held the most particles it will.
        for (int i = 0; i < 100; ++i)
            screen.Frame();
        glFinish();
        allocations = 0;
        counting = true;
        for (int i = 0; i < 1500; ++i)
            screen.Frame();
        counting = false;
        glFinish();
        EXPECT_EQ(allocations.load(), 0);
    }
    glDepthMask(GL_TRUE);
    EXPECT_GT(screen.runs, 50);
    glDisable(GL_BLEND);
    glDeleteTextures(1, &texture);
}

// A textured effect just loaded allocates nothing from its very first frame:
// the cut areas of its picture and the room for its particles were made
// when it was loaded. (A first screen draws the same kind of effect first,
// so that the driver has compiled what it needs for that drawing.)
TEST(ParticleDrawingAllocation, AFreshTexturedEffectAllocatesNothingFromItsFirstFrame)
{
    if (!UseGameGlState())
        GTEST_SKIP() << "no X display";
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    {
        cScreenRun warmUp;
        warmUp.folder.Write("textures/Blob.jpg", SolidJpeg(32, 32, 200, 120, 40));
        cParticleManager effects(1000);
        effects.Load("Ini/Fx.ini");
        cParticleSystem* flame = effects.Find("Flame");
        ASSERT_NE(flame, nullptr);
        ASSERT_NE(flame->texture, -1);
        flame->Start(-1);
        for (int i = 0; i < 200; ++i) {
            ClockAdvance(20);
            flame->UpdateAndDraw(effects.pool, true);
        }
        glFinish();

        cParticleManager fresh(1000);
        fresh.Load("Ini/Fx.ini");
        cParticleSystem* again = fresh.Find("Flame");
        ASSERT_NE(again, nullptr);
        again->Start(-1);
        allocations = 0;
        counting = true;
        for (int i = 0; i < 120; ++i) {
            ClockAdvance(20);
            again->UpdateAndDraw(fresh.pool, true);
        }
        counting = false;
        glFinish();
        EXPECT_EQ(allocations.load(), 0);
        EXPECT_GT(again->liveCount, 0);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}
