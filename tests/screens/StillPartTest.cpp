// SPDX-License-Identifier: GPL-3.0-or-later
// The front screens keep what stays the same from frame to frame (the foam
// with still text, a prism at rest, a sheet between two steps of its wave)
// and put it back whole. Every frame must look exactly as the screen drawn in
// full: each case plays one run of frames and keys twice, with the copies
// kept and with nothing kept, and compares every frame pixel for pixel. The
// keys change what the kept part shows (a volume level, the entry, the set,
// the chooser's level, the prism's face), the view changes size, a pass in
// selection mode comes between frames, and the pictures may be missing: a
// copy gone stale shows on the frame right after.
#include <GL/freeglut.h>
#include <GL/glu.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Clock.h"
#include "GameChoice.h"
#include "GlTestContext.h"
#include "Help.h"
#include "Menu.h"
#include "Options.h"
#include "Random.h"
#include "ScreenFixture.h"
#include "Settings.h"

namespace {

// One step of a run: the clock moves on, then an action (a key, a change of
// view), then a frame is drawn and read.
struct Step {
    std::uint32_t advance; // ms before the action
    std::function<void(cStage&)> act;
};

std::function<void(cStage&)> Special(int key)
{
    return [key](cStage& stage) { stage.SpecialKey(key, 0, 0); };
}
std::function<void(cStage&)> Key(unsigned char key)
{
    return [key](cStage& stage) { stage.Keyboard(key, 0, 0); };
}
const std::function<void(cStage&)> kNothing = [](cStage&) {};
// The view shrinks to 400 x 300 (the kept copy no longer fits) or comes back.
const std::function<void(cStage&)> kSmallView = [](cStage&) { SetView(400, 300); };
const std::function<void(cStage&)> kWholeView = [](cStage&) {
    SetView(GlTestContext::Width(), GlTestContext::Height());
};
// A frame drawn in selection mode, which draws no pixel.
const std::function<void(cStage&)> kSelectionPass = [](cStage& stage) {
    GLuint hits[256];
    glSelectBuffer(256, hits);
    glRenderMode(GL_SELECT);
    glInitNames();
    stage.Draw();
    glRenderMode(GL_RENDER);
};

// Particles of full colour and opacity from start to end.
const std::string kBright = "startColorMin.r=1\nstartColorMin.g=1\nstartColorMin.b=1\nstartColorMin.a=1\n"
                            "startColorMax.r=1\nstartColorMax.g=1\nstartColorMax.b=1\nstartColorMax.a=1\n"
                            "endColorMin.r=1\nendColorMin.g=1\nendColorMin.b=1\nendColorMin.a=1\n"
                            "endColorMax.r=1\nendColorMax.g=1\nendColorMax.b=1\nendColorMax.a=1\n";

struct StillCase {
    const char* name;
    // Makes the screen; keep false draws every frame in full.
    std::function<std::unique_ptr<cStage>(RefPtr<AudioDevice>, cSettings&, bool keep)> make;
    std::vector<Step> steps;
};

void PrintTo(const StillCase& c, std::ostream* out) { *out << c.name; }

template <class Screen>
std::unique_ptr<cStage> Kept(std::unique_ptr<Screen> screen, bool keep)
{
    screen->background.keepCopies = keep;
    return screen;
}

const StillCase kCases[] = {
    {"Menu",
     [](RefPtr<AudioDevice> d, cSettings&, bool keep) { return Kept(std::make_unique<cMenu>(d, 1.0f), keep); },
     {{0, kNothing}, {40, kNothing}, {40, kNothing}, {0, Special(GLUT_KEY_RIGHT)}, {200, kNothing},
      {300, kNothing}, {600, kNothing}, {40, kNothing}, {40, kSelectionPass}, {40, kNothing}, {0, Key(27)},
      {40, kNothing}, {40, kNothing}, {0, Special(GLUT_KEY_LEFT)}, {1001, kNothing}, {40, kNothing}}},
    {"GameChoice",
     [](RefPtr<AudioDevice> d, cSettings&, bool keep) {
         return Kept(std::make_unique<cGameChoice>(d, 1.0f), keep);
     },
     {{0, kNothing}, {40, kNothing}, {0, Special(GLUT_KEY_RIGHT)}, {100, kNothing}, {300, kNothing},
      {351, kNothing}, {40, kNothing}, {40, kNothing}, {0, Key(13)}, {40, kNothing},
      {0, Special(GLUT_KEY_LEFT)}, {40, kNothing}, {0, Special(GLUT_KEY_RIGHT)}, {0, Special(GLUT_KEY_RIGHT)},
      {40, kNothing}, {0, Key(27)}, {40, kNothing}, {0, Special(GLUT_KEY_LEFT)}, {200, kNothing},
      {551, kNothing}, {40, kNothing}}},
    {"Options",
     [](RefPtr<AudioDevice> d, cSettings& s, bool keep) {
         return Kept(std::make_unique<cOptions>(d, &s, RefPtr<OutputStream>(), 1.0f), keep);
     },
     {{0, kNothing}, {40, kNothing}, {0, Special(GLUT_KEY_LEFT)}, {40, kNothing}, {0, Special(GLUT_KEY_DOWN)},
      {40, kNothing}, {0, Special(GLUT_KEY_LEFT)}, {0, Special(GLUT_KEY_LEFT)}, {40, kNothing},
      {0, Special(GLUT_KEY_RIGHT)}, {40, kSmallView}, {40, kNothing}, {0, Special(GLUT_KEY_UP)},
      {40, kWholeView}, {40, kNothing}, {0, Special(GLUT_KEY_DOWN)}, {0, Special(GLUT_KEY_DOWN)},
      {40, kNothing}, {0, Key(13)}, {40, kNothing}, {40, kNothing}, {0, Key('n')}, {40, kNothing}}},
    {"Help",
     [](RefPtr<AudioDevice> d, cSettings&, bool keep) { return Kept(std::make_unique<cHelp>(d, 1.0f), keep); },
     {{0, kNothing}, {37, kNothing}, {37, kNothing}, {37, kNothing}, {37, kNothing}, {37, kSmallView},
      {37, kNothing}, {37, kWholeView}, {37, kNothing}, {1000, kNothing}, {5, kNothing}, {300, kNothing}}},
};

// With the foam picture (true) or without it: a missing foam draws the plain
// white quad, kept the same way.
class StillPartTest : public ScreenTest, public testing::WithParamInterface<std::tuple<StillCase, bool>> {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped())
            return;
        // Pictures whose misplacement by a pixel shows.
        if (std::get<1>(GetParam()))
            folder.Write("textures/Mousse.jpg", CheckedJpeg(512, 512, 3));
        folder.Write("textures/Font.jpg", StripedJpeg(256, 256, 2));
        folder.Write("textures/Texte.jpg", CheckedJpeg(256, 256, 5));
        for (const char* face : {"Partie.jpg", "Options.jpg", "Aide.jpg", "Quitter.jpg", "ChoixPartie.jpg",
                                 "LeftArrow.jpg", "RightArrow.jpg", "Niveau.jpg"})
            folder.Write(std::string("textures/") + face, CheckedJpeg(128, 64, 4));
        WritePicture("Spark.jpg", 250, 200, 120);
        for (const char* sound : {"cloak.wav", "pop.wav", "tut.wav", "affair.wav"})
            WriteSound(sound);
        // Bursts that last, large and bright, around the middle of the
        // screen, behind the menu's prism (its front face stands at z = 1):
        // the prism hides part of them.
        const std::string burst =
            Effect("Explosion", "texture=textures/Spark.jpg\npos.x=0\npos.y=0.2\npos.z=0\nduration=200\nlifeMin=3000\n"
                                "lifeMax=3000\nspeedMin=0.0004\nspeedMax=0.0006\nstartSizeMin=0.08\n"
                                "startSizeMax=0.08\nendSizeMin=0.08\nendSizeMax=0.08\n" + kBright);
        folder.Write("Ini/Menu.ini", burst);
        folder.Write("Ini/Partie.ini", burst);
        folder.Write("Ini/OptionsPS.ini",
                     Effect("Option", "texture=textures/Spark.jpg\npos.x=0\nduration=0\nlifeMin=500\nlifeMax=500\n"
                                      "speedMin=0.0002\nspeedMax=0.0002\nstartSizeMin=0.1\nstartSizeMax=0.1\n" +
                                          kBright));
        for (const char* set : {"A.niv", "B.niv", "C.niv"})
            WriteSet(set, 192 * 6);
        // Both volumes in the middle of their scales, free to move both ways.
        folder.Write("Ini/Options.ini", "[Music]\nVolume=5\n[Sound]\nVolume=5\n");
        folder.Write("Ini/Niveaux.ini", "[A]\nMax=4\nNb=2\n[B]\nMax=3\nNb=1\n[C]\nMax=5\nNb=5\n");
    }
    void TearDown() override
    {
        if (!IsSkipped())
            SetView(GlTestContext::Width(), GlTestContext::Height());
        ScreenTest::TearDown();
    }

    // The frames of one run: the same clock, keys and random numbers each time.
    std::vector<std::vector<unsigned char>> Run(const StillCase& c, bool keep)
    {
        SetView(GlTestContext::Width(), GlTestContext::Height());
        ClockFreeze(kStartClock);
        SRand(11);
        cSettings settings;
        std::unique_ptr<cStage> screen = c.make(device, settings, keep);
        std::vector<std::vector<unsigned char>> frames;
        std::uint32_t clock = kStartClock;
        for (const Step& step : c.steps) {
            clock += step.advance;
            ClockFreeze(clock);
            step.act(*screen);
            screen->Draw();
            GLint viewport[4];
            glGetIntegerv(GL_VIEWPORT, viewport);
            frames.push_back(GlTestContext::ReadPixels(0, 0, viewport[2], viewport[3]));
        }
        return frames;
    }
};

int CountDifferentPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (std::size_t i = 0; i < a.size(); i += 3)
        count += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return count;
}

} // namespace

TEST_P(StillPartTest, KeptFramesLookExactlyAsFramesDrawnInFull)
{
    const StillCase& c = std::get<0>(GetParam());
    const std::vector<std::vector<unsigned char>> drawn = Run(c, false);
    const std::vector<std::vector<unsigned char>> kept = Run(c, true);
    ASSERT_EQ(kept.size(), drawn.size());
    int changes = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(CountDifferentPixels(kept[i], drawn[i]), 0) << "frame " << i;
        changes += i > 0 && CountDifferentPixels(drawn[i], drawn[i - 1]) != 0;
    }
    // The run shows change: keys and time move what the screen shows (on
    // the foam; on the white of a missing one, added light shows nothing).
    if (std::get<1>(GetParam())) {
        EXPECT_GT(changes, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, StillPartTest, testing::Combine(testing::ValuesIn(kCases), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<StillCase, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "" : "WithoutFoam");
                         });
