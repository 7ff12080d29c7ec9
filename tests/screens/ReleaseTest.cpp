// SPDX-License-Identifier: GPL-3.0-or-later
// Every front screen gives back all the OpenGL pictures and display lists it
// made once it is destroyed: its own pictures, the foam backdrop and the copy
// of it kept after the first frame, its effects' pictures and its font. A
// screen that kept one would leak it each time the player passes through.
#include <GL/gl.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Clock.h"
#include "Congratulations.h"
#include "GameChoice.h"
#include "Help.h"
#include "Intro.h"
#include "LiveGlNames.h"
#include "Menu.h"
#include "Options.h"
#include "ScreenFixture.h"
#include "Settings.h"

namespace {

struct ScreenCase {
    const char* name;
    std::function<std::unique_ptr<cStage>(RefPtr<AudioDevice>, cSettings&)> make;
};

void PrintTo(const ScreenCase& screen, std::ostream* out) { *out << screen.name; }

const ScreenCase kScreens[] = {
    {"Intro", [](RefPtr<AudioDevice> d, cSettings&) { return std::make_unique<cIntro>(d, 1.0f); }},
    {"Menu", [](RefPtr<AudioDevice> d, cSettings&) { return std::make_unique<cMenu>(d, 1.0f); }},
    {"GameChoice", [](RefPtr<AudioDevice> d, cSettings&) { return std::make_unique<cGameChoice>(d, 1.0f); }},
    {"Options",
     [](RefPtr<AudioDevice> d, cSettings& s) {
         return std::make_unique<cOptions>(d, &s, RefPtr<OutputStream>(), 1.0f);
     }},
    {"Help", [](RefPtr<AudioDevice> d, cSettings&) { return std::make_unique<cHelp>(d, 1.0f); }},
    {"Congratulations",
     [](RefPtr<AudioDevice> d, cSettings&) { return std::make_unique<cCongratulations>(d, 1.0f); }},
};

class ReleaseTest : public ScreenTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped())
            return;
        WriteFrontPictures(200, 100, 50);
        const std::string effect = Effect("Explosion", "texture=textures/Spark.jpg\n");
        WriteFrontEffects(effect + Effect("Option", "texture=textures/Spark.jpg\n"));
        WriteSet("Set.niv", 2048);
    }
};

} // namespace

TEST_P(ReleaseTest, ADestroyedScreenHoldsNoPictureOrList)
{
    const GlNameWindow textures = TextureNameWindow(), lists = ListNameWindow();
    const std::vector<GLuint> texturesBefore = LiveTextures(textures);
    const std::vector<GLuint> listsBefore = LiveLists(lists);
    cSettings settings;
    {
        std::unique_ptr<cStage> screen = GetParam().make(device, settings);
        // A few frames: the intro loads its pictures at its second frame and
        // the backdrop keeps its copy at the first.
        for (int frame = 0; frame < 3; ++frame) {
            ClockFreeze(kStartClock + 100u * static_cast<std::uint32_t>(frame));
            screen->Draw();
        }
        ASSERT_GT(LiveTextures(textures).size(), texturesBefore.size()) << "the screen made no picture to release";
        ASSERT_GT(LiveLists(lists).size(), listsBefore.size()) << "the screen made no list to release";
    }
    EXPECT_EQ(LiveTextures(textures), texturesBefore) << "pictures left behind";
    EXPECT_EQ(LiveLists(lists), listsBefore) << "display lists left behind";
}

INSTANTIATE_TEST_SUITE_P(Screens, ReleaseTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });
