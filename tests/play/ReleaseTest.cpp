// SPDX-License-Identifier: GPL-3.0-or-later
// The playing screen gives back every OpenGL picture and display list it
// made: those of each level it built (the next level's replace them) and its
// own, once it is destroyed.
#include <GL/freeglut.h>

#include <string>
#include <vector>

#include "BoardText.h"
#include "GameFixture.h"
#include "LiveGlNames.h"

TEST_F(GameTest, APlayedGameLeavesNoPictureOrListBehind)
{
    for (const auto& [stem, count] : {std::pair<std::string, int>{"Floor", 6}, {"Wall", 8}, {"Ball", 4}, {"Cube", 4}})
        for (int n = 0; n < count; ++n)
            WritePicture(stem + std::to_string(n) + ".jpg", 120, 80, 40);
    for (const char* picture : {"left.jpg", "right.jpg", "down.jpg", "front.jpg", "Smoke.jpg", "lightmap.jpg",
                                "Envroll.jpg", "Brick.jpg", "Ring.jpg", "Flame.jpg", "Font.jpg"})
        WritePicture(picture, 200, 150, 100);
    // One move right puts out the flame of the first level; the second is
    // then built in place of the first.
    WriteSet("Two", {BoardText({"C...............", "W...............", "B.........F....."}),
                     BoardText({"...B............", "....W...........", "...F.......C...."})});

    const GlNameWindow textures = TextureNameWindow(), lists = ListNameWindow();
    const std::vector<GLuint> texturesBefore = LiveTextures(textures);
    const std::vector<GLuint> listsBefore = LiveLists(lists);
    {
        auto game = Start("Two");
        Frame(*game, 15);
        const std::size_t texturesFirstLevel = LiveTextures(textures).size();
        const std::size_t listsFirstLevel = LiveLists(lists).size();
        ASSERT_GT(texturesFirstLevel, texturesBefore.size());
        ASSERT_GT(listsFirstLevel, listsBefore.size());

        Push(*game, GLUT_KEY_RIGHT);
        for (int frame = 0; frame < 400 && game->levelIndex == 0; ++frame)
            Frame(*game, 15);
        ASSERT_EQ(game->levelIndex, 1) << "the second level was never built";
        Frame(*game, 15);
        EXPECT_EQ(LiveTextures(textures).size(), texturesFirstLevel) << "the first level's pictures were kept";
        EXPECT_EQ(LiveLists(lists).size(), listsFirstLevel) << "the first level's lists were kept";
    }
    EXPECT_EQ(LiveTextures(textures), texturesBefore) << "pictures left behind";
    EXPECT_EQ(LiveLists(lists), listsBefore) << "display lists left behind";
}
