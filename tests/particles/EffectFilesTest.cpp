// SPDX-License-Identifier: GPL-3.0-or-later
// The effect definitions the game ships: every screen finds the effects it
// looks up, their pictures are the game's particle pictures, a burst ends
// (so the menus can fire the next one) and a flame burns for good.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Clock.h"
#include "FeedbackCapture.h"
#include "Ini.h"
#include "ParticleManager.h"
#include "TempGameFolder.h"

namespace {

enum class eKind { Burst, Endless };

struct cLookup {
    const char* file;
    const char* effect;
    eKind kind;
};

// What each screen looks up in its file, and how it uses the effect.
const cLookup kLookups[] = {
    {"Intro.ini", "Intro", eKind::Burst},
    {"Intro.ini", "Intro2", eKind::Endless},
    {"Intro.ini", "Intro3", eKind::Endless},
    {"Menu.ini", "Explosion", eKind::Burst},
    {"Partie.ini", "Explosion", eKind::Burst},
    {"OptionsPS.ini", "Option", eKind::Endless},
    {"Game.ini", "Calbra", eKind::Endless},
    {"Game.ini", "Smoke", eKind::Endless},
    {"Congratulations.ini", "Explosion", eKind::Burst},
};

const char* const kParticlePictures[] = {"textures/Particle.jpg", "textures/Spark.jpg", "textures/Flame.jpg",
                                         "textures/Ring.jpg", "textures/Smoke.jpg"};

std::string ReadSource(const std::string& name)
{
    std::ifstream in(std::string(CALBRA_EFFECTS_SOURCE_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShippedEffects : public ::testing::TestWithParam<cLookup> {
protected:
    void SetUp() override
    {
        if (!UseGameGlState())
            GTEST_SKIP() << "no X display";
        const std::string text = ReadSource(GetParam().file);
        ASSERT_FALSE(text.empty()) << GetParam().file;
        folder.Write(std::string("Ini/") + GetParam().file, text);
        ClockFreeze(200000);
    }
    void TearDown() override { ClockRelease(); }

    TempGameFolder folder;
};

void PrintTo(const cLookup& lookup, std::ostream* out)
{
    *out << lookup.file << " " << lookup.effect;
}

std::string LookupName(const ::testing::TestParamInfo<cLookup>& info)
{
    std::string file = info.param.file;
    return file.substr(0, file.find('.')) + "_" + info.param.effect;
}

} // namespace

TEST_P(ShippedEffects, ScreenFindsItsEffectWithAGamePicture)
{
    const cLookup& lookup = GetParam();
    cParticleManager collection(1000);
    collection.Load((std::string("Ini/") + lookup.file).c_str());
    const cParticleSystem* effect = collection.Find(lookup.effect);
    ASSERT_NE(effect, nullptr);

    char picture[260];
    GetPrivateProfileStringA(lookup.effect, "texture", "", picture, sizeof picture,
                             (std::string("./Ini/") + lookup.file).c_str());
    bool known = false;
    for (const char* name : kParticlePictures)
        known = known || std::string(picture) == name;
    EXPECT_TRUE(known) << picture;
    // The build makes the pictures into the game's folder beside the definitions.
    EXPECT_TRUE(std::filesystem::exists(std::string(CALBRA_DIST_DIR) + "/" + picture))
        << picture << " is not in the game's folder";

    // All effects of a screen can reach their totals together in its pool.
    int totals = 0;
    for (const cParticleSystem* e = collection.effects; e; e = e->nextEffect)
        totals += e->total;
    EXPECT_LE(totals, 1000);
}

TEST_P(ShippedEffects, BurstsEndAndFlamesBurnOn)
{
    const cLookup& lookup = GetParam();
    cParticleManager collection(1000);
    collection.Load((std::string("Ini/") + lookup.file).c_str());
    cParticleSystem* effect = collection.Find(lookup.effect);
    ASSERT_NE(effect, nullptr);
    effect->Start(-1);
    int most = 0;
    std::uint32_t over = 0;
    for (std::uint32_t t = 0; t <= 30000 && over == 0; t += 16) {
        CaptureFeedback(4.0f, [&] { effect->UpdateAndDraw(collection.pool, true); });
        most = std::max(most, effect->liveCount);
        if (!effect->IsActive())
            over = t;
        ClockAdvance(16);
    }
    if (lookup.kind == eKind::Burst) {
        // Over within the time between the intro's gunshots, with a good many sparks.
        EXPECT_GT(over, 0u);
        EXPECT_LT(over, 5000u);
        EXPECT_GE(most, 150);
    } else {
        EXPECT_EQ(over, 0u);
        EXPECT_FALSE(effect->stopped);
        EXPECT_GE(most, effect->total / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ShippedEffects, ::testing::ValuesIn(kLookups), LookupName);
