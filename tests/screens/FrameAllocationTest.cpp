// SPDX-License-Identifier: GPL-3.0-or-later
// The foam screens and the intro allocate nothing of ours per frame once the
// screen is built and has been through its states: neither the frames that
// put back what the background keeps nor those that keep it anew (a key
// changed the still part, the help's wave stepped on). Only operator new is
// counted; CountedNew.cpp replaces it in this program alone. Keys are pressed
// between the counted frames. The congratulations burst again and again, each
// burst playing the cannon.
#include <GL/freeglut.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "Clock.h"
#include "Congratulations.h"
#include "CountedNew.h"
#include "GameChoice.h"
#include "Help.h"
#include "Intro.h"
#include "Menu.h"
#include "Options.h"
#include "ScreenFixture.h"
#include "Settings.h"

namespace {

struct AllocationCase {
    const char* name;
    std::function<std::unique_ptr<cStage>(RefPtr<AudioDevice>, cSettings&)> make;
    // Called before each frame with the frame's number: presses keys.
    std::function<void(cStage&, int)> drive;
};

void PrintTo(const AllocationCase& c, std::ostream* out) { *out << c.name; }

const AllocationCase kCases[] = {
    {"Intro", [](RefPtr<AudioDevice> d, cSettings&) { return std::make_unique<cIntro>(d, 1.0f); },
     [](cStage&, int) {}},
    // Turning all the time: the prism over the bare picture, the kept prism
    // at each rest.
    {"Menu", [](RefPtr<AudioDevice> d, cSettings&) { return std::make_unique<cMenu>(d, 1.0f); },
     [](cStage& s, int frame) {
         if (frame % 60 == 0)
             s.SpecialKey(GLUT_KEY_RIGHT, 0, 0);
     }},
    // At rest, the chooser opened, its level moved, and closed.
    {"GameChoice", [](RefPtr<AudioDevice> d, cSettings&) { return std::make_unique<cGameChoice>(d, 1.0f); },
     [](cStage& s, int frame) {
         if (frame == 250)
             s.Keyboard(13, 0, 0);
         if (frame > 250 && frame < 700 && frame % 20 == 0)
             s.SpecialKey(frame % 40 == 0 ? GLUT_KEY_LEFT : GLUT_KEY_RIGHT, 0, 0);
         if (frame == 700)
             s.Keyboard(27, 0, 0);
     }},
    // The entry moves down and the sound level up and down.
    {"Options",
     [](RefPtr<AudioDevice> d, cSettings& s) {
         return std::make_unique<cOptions>(d, &s, RefPtr<OutputStream>(), 1.0f);
     },
     [](cStage& s, int frame) {
         if (frame % 50 == 0)
             s.SpecialKey(GLUT_KEY_DOWN, 0, 0);
         if (frame % 50 == 25)
             s.SpecialKey(frame % 100 == 25 ? GLUT_KEY_LEFT : GLUT_KEY_RIGHT, 0, 0);
     }},
    {"Help", [](RefPtr<AudioDevice> d, cSettings&) { return std::make_unique<cHelp>(d, 1.0f); },
     [](cStage&, int) {}},
    {"Congratulations",
     [](RefPtr<AudioDevice> d, cSettings&) { return std::make_unique<cCongratulations>(d, 1.0f); },
     [](cStage&, int) {}},
};

class FrameAllocationTest : public ScreenTest, public testing::WithParamInterface<AllocationCase> {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped())
            return;
        WriteFrontPictures(200, 100, 50);
        for (const char* sound : {"cloak.wav", "pop.wav", "tut.wav", "affair.wav", "44mag.wav", "cannon.wav"})
            WriteSound(sound);
        // Effects that burst again and again in view.
        const std::string effects =
            Effect("Explosion", "texture=textures/Spark.jpg\npos.x=0\nduration=100\nlifeMin=300\nlifeMax=300\n"
                                "speedMin=0.001\nspeedMax=0.001\n") +
            Effect("Option", "texture=textures/Spark.jpg\npos.x=0\nduration=0\nlifeMin=300\nlifeMax=300\n") +
            Effect("Intro", "texture=textures/Spark.jpg\npos.x=0\nlifeMin=300\nlifeMax=300\n") +
            Effect("Intro2", "texture=textures/Spark.jpg\npos.x=0\nduration=0\nlifeMin=300\nlifeMax=300\n") +
            Effect("Intro3", "texture=textures/Spark.jpg\npos.x=0\nduration=0\nlifeMin=300\nlifeMax=300\n");
        WriteFrontEffects(effects);
        folder.Write("Ini/Options.ini", "[Music]\nVolume=5\n[Sound]\nVolume=5\n");
        WriteSet("A.niv", 192 * 6);
        folder.Write("Ini/Niveaux.ini", "[A]\nMax=4\nNb=2\n");
    }
};

} // namespace

TEST_P(FrameAllocationTest, FramesAllocateNothing)
{
    cSettings settings;
    std::unique_ptr<cStage> screen = GetParam().make(device, settings);
    // The fixture's log of sounds grows as sounds play: not the game's.
    AudioLog::Stop();
    // The counting itself works: a string of this length is allocated.
    counting = true;
    { std::string probe(200, 'x'); }
    counting = false;
    ASSERT_GT(allocations.load(), 0);

    std::uint32_t clock = kStartClock;
    const auto frames = [&](int count) {
        for (int frame = 0; frame < count; ++frame) {
            GetParam().drive(*screen, frame);
            clock += 20;
            ClockFreeze(clock);
            counting = true;
            screen->Draw();
            counting = false;
        }
    };
    // The driver compiles code (allocating) the first time a frame needs a
    // new kind of drawing, and the intro loads its pictures at its second
    // frame: a first pass goes through every state (15 s: the intro reaches
    // its last phase), then the same keys again are counted.
    frames(750);
    glFinish();
    allocations = 0;
    frames(750);
    glFinish();
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_FALSE(screen->finished);
}

INSTANTIATE_TEST_SUITE_P(Screens, FrameAllocationTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<AllocationCase>& info) { return std::string(info.param.name); });
