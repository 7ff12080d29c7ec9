// SPDX-License-Identifier: GPL-3.0-or-later
// The playing screen's frames allocate nothing of ours once the screen is
// built: flames, glows and smoke on many tiles, drawn through their
// impostors and particle by particle. Only operator new is counted (the
// driver allocates through malloc while it draws); CountedNew.cpp replaces
// it in this program alone.
#include <GL/freeglut.h>

#include <string>

#include "CountedNew.h"
#include "GameFixture.h"

TEST_F(GameTest, FramesWithFlamesAndSmokeAllocateNothing)
{
    WritePicture("Flame.jpg", 230, 160, 60);
    WritePicture("Smoke.jpg", 120, 120, 120);
    WritePicture("lightmap.jpg", 200, 200, 200);
    const std::string keys = "totalParticles=60\nemitsPerMsMin=0.2\nemitsPerMsMax=0.4\nlifeMin=100\nlifeMax=400\n"
                             "rMax=0.3\ntMax=6.28\npMax=6.28\n";
    folder.Write("Ini/Game.ini",
                 "[Calbra]\ntexture=textures/Flame.jpg\n" + keys + "[Smoke]\ntexture=textures/Smoke.jpg\n" + keys);
    // Flames on most tiles; the ball rolls to and fro along row 0, putting
    // out the flames there (smoke), the rest burn (glows and flames).
    WriteSet("Fire", {BoardText({"BFFFFFFFFFFFFFF.", "WWWWWWWWWWWWWWW.", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF",
                             "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "..............C."})});
    auto game = Start("Fire");
    // The fixture's log of sounds grows as sounds play: not the game's.
    AudioLog::Stop();
    // The counting itself works: a string of this length is allocated.
    counting = true;
    { std::string probe(200, 'x'); }
    counting = false;
    ASSERT_GT(allocations.load(), 0);
    for (const bool impostors : {false, true}) {
        SCOPED_TRACE(impostors ? "impostors" : "particles");
        game->fireImpostors = impostors;
        ASSERT_EQ(game->fireImpostors, impostors);
        bool right = true;
        const auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                if (!game->moving) {
                    game->SpecialKey(right ? GLUT_KEY_RIGHT : GLUT_KEY_LEFT, 0, 0);
                    right = !right;
                }
                Frame(*game, 20);
            }
        };
        // The driver compiles code (allocating) the first time a frame needs
        // a new kind of drawing: warm up over a whole trip of the ball.
        frames(200);
        glFinish();
        allocations = 0;
        counting = true;
        frames(300);
        glFinish();
        counting = false;
        EXPECT_EQ(allocations.load(), 0);
        EXPECT_NE(game->smokeEffect->live, nullptr);
        EXPECT_NE(game->flameEffect->live, nullptr);
    }
    EXPECT_TRUE(game->flameImpostor.Ready());
}
