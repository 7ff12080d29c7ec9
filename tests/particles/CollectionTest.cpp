// SPDX-License-Identifier: GPL-3.0-or-later
// A screen's collection: effects loaded from one file, newest first, found
// by name, sharing one pool of particle records.
#include <gtest/gtest.h>

#include <string>

#include "Clock.h"
#include "FeedbackCapture.h"
#include "ParticleManager.h"
#include "Random.h"
#include "TempGameFolder.h"

namespace {

// A section emitting one opaque particle of the given red level, at rest.
std::string OneParticleSection(const std::string& name, float red)
{
    // std::to_string writes six decimals, so 0.25 goes into the file as "0.250000".
    const std::string r = std::to_string(red);
    // Equal Min and Max values leave the random choice nothing to vary, so speed, life and red
    // come out the same on each run. Keys not written here, such as green and blue, keep the
    // defaults of a new effect.
    return "[" + name + "]\ntotalParticles=1\nemitsPerMsMin=1\nemitsPerMsMax=1\nspeedMin=0\nspeedMax=0\n"
           "lifeMin=1000\nlifeMax=1000\n"
           "startColorMin.r=" + r + "\nstartColorMax.r=" + r + "\n";
}

// Follows nextEffect from the head, so the names come back in list order, which the tests compare
// with the order in the file.
std::vector<std::string> Names(const cParticleManager& collection)
{
    std::vector<std::string> names;
    for (const cParticleSystem* e = collection.effects; e; e = e->nextEffect)
        names.push_back(e->name);
    return names;
}

class Collection : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip returns from SetUp before the clock is frozen. GoogleTest still runs TearDown, so
        // ClockRelease must also work without an earlier ClockFreeze.
        if (!UseGameGlState())
            GTEST_SKIP() << "no X display";
        // The seeding test repeats this number in its own SRand call; change both together.
        ClockFreeze(90000);
    }
    void TearDown() override { ClockRelease(); }
    TempGameFolder folder;
};

} // namespace

TEST_F(Collection, PoolHoldsEveryRecordOnce)
{
    cParticleManager collection(5);
    int count = 0;
    for (const cParticle* p = collection.pool; p; p = p->next) {
        // The free list runs through the array in order: the first link is particles + 0, the
        // fifth particles + 4. A skipped or repeated record would break the match.
        EXPECT_EQ(p, collection.particles + count);
        ++count;
    }
    EXPECT_EQ(count, 5);
    EXPECT_EQ(collection.effects, nullptr);
}

TEST_F(Collection, ConstructionSeedsTheGeneratorFromTheClock)
{
    // Puts the generator in a different state first, so that the match below can come from the
    // constructor alone. It also shows that the constructor draws no number after seeding.
    SRand(1);
    cParticleManager collection(1);
    const int first = Rand();
    SRand(90000);
    EXPECT_EQ(Rand(), first);
}

TEST_F(Collection, LastSectionComesFirstAndIsDrawnFirst)
{
    folder.Write("Ini/Fx.ini", OneParticleSection("A", 0.25f) + OneParticleSection("B", 0.5f) +
                                   OneParticleSection("C", 0.75f));
    cParticleManager collection(10);
    collection.Load("Ini/Fx.ini");
    EXPECT_EQ(Names(collection), (std::vector<std::string>{"C", "B", "A"}));
    collection.StartAll(-1);
    const cFeedback f = CaptureFeedback(2.0f, [&] { collection.UpdateAndDrawAll(true); });
    // No section names a texture, so each particle arrives as a point, and its red level tells
    // which section it came from.
    ASSERT_EQ(f.points.size(), 3u);
    EXPECT_NEAR(f.points[0].r, 0.75f, 2e-3f);
    EXPECT_NEAR(f.points[1].r, 0.5f, 2e-3f);
    EXPECT_NEAR(f.points[2].r, 0.25f, 2e-3f);
}

TEST_F(Collection, OneSectionOrNone)
{
    folder.Write("Ini/Fx.ini", "[A]\n[B]\n");
    cParticleManager collection(10);
    collection.Load("Ini/Fx.ini", "B");
    collection.Load("Ini/Fx.ini", "Missing");
    collection.Load("Ini/NoFile.ini", "A");
    // Every named load adds an effect; a missing file leaves it nameless.
    EXPECT_EQ(Names(collection), (std::vector<std::string>{"", "Missing", "B"}));
    // Loading every section of a missing file adds nothing.
    collection.Load("Ini/NoFile.ini");
    // Still three, because the call without a section name found no sections to add.
    EXPECT_EQ(Names(collection).size(), 3u);
    // The nameless effect was added last and so heads the list, where the search for an empty name
    // meets it.
    EXPECT_EQ(collection.Find(""), collection.effects);
}

TEST_F(Collection, FindMatchesTheTenCharacterNameExactly)
{
    folder.Write("Ini/Fx.ini", "[Explosion]\n[FireworksOne]\n[FireworksTwo]\n");
    cParticleManager collection(10);
    collection.Load("Ini/Fx.ini");
    const cParticleSystem* explosion = collection.Find("Explosion");
    ASSERT_NE(explosion, nullptr);
    EXPECT_STREQ(explosion->name, "Explosion");
    // Effect names are compared with case, unlike the section names in the file.
    EXPECT_EQ(collection.Find("explosion"), nullptr);
    EXPECT_EQ(collection.Find("EXPLOSION"), nullptr);
    EXPECT_EQ(collection.Find("Explo"), nullptr);
    // Both long names keep "FireworksO"/"FireworksT"; the full names are never found.
    EXPECT_EQ(collection.Find("FireworksOne"), nullptr);
    ASSERT_NE(collection.Find("FireworksO"), nullptr);
    EXPECT_EQ(collection.Find("Smoke"), nullptr);
}

// Both sections are cut to "SparklesAA". The later one stands nearer the head of the list, so the
// search meets it first and returns the total of 2, not 1.
TEST_F(Collection, SameTenCharactersFindTheLaterSection)
{
    folder.Write("Ini/Fx.ini", "[SparklesAAx]\ntotalParticles=1\n[SparklesAAy]\ntotalParticles=2\n");
    cParticleManager collection(10);
    collection.Load("Ini/Fx.ini");
    const cParticleSystem* found = collection.Find("SparklesAA");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->total, 2);
}

// Three effects want 400 records each, 1200 in all, from a pool of 1000. The five frames span 64
// ms, far less than the default life of 2800 ms, so no record comes back to the pool meanwhile.
TEST_F(Collection, ThreeGreedyEffectsShareOnePool)
{
    std::string text;
    for (const char* name : {"G1", "G2", "G3"})
        text += std::string("[") + name + "]\ntotalParticles=400\nemitsPerMsMin=1000\nemitsPerMsMax=1000\n";
    folder.Write("Ini/Fx.ini", text);
    cParticleManager collection(1000);
    collection.Load("Ini/Fx.ini");
    collection.StartAll(-1);
    cParticleSystem* g1 = collection.Find("G1");
    cParticleSystem* g2 = collection.Find("G2");
    cParticleSystem* g3 = collection.Find("G3");
    for (int frame = 0; frame < 5; ++frame) {
        const cFeedback f = CaptureFeedback(4.0f, [&] { collection.UpdateAndDrawAll(true); });
        EXPECT_LE(f.points.size(), 1000u);
        // Untextured effects draw one point for each live particle, so the captured points must
        // add up to the three live counts.
        EXPECT_EQ(static_cast<int>(f.points.size()), g1->liveCount + g2->liveCount + g3->liveCount);
        ClockAdvance(16);
    }
    // G3 (last in the file) updates first and takes its records first.
    EXPECT_EQ(g3->liveCount, 400);
    EXPECT_EQ(g2->liveCount, 400);
    EXPECT_EQ(g1->liveCount, 200);
    EXPECT_EQ(collection.pool, nullptr);
    // The unmet demand stays within the effect's total. At 1000 particles per ms, a 16 ms frame
    // alone would otherwise add 16000.
    EXPECT_LE(g1->toEmit, 400.0f);
    EXPECT_GT(g1->toEmit, 0.0f);
}

// Two effects with the default total of 300 want 600 records and the pool has 500, so it runs dry.
// The collection is then deleted while all its records hang on the effects' live lists and none on
// the free list.
TEST_F(Collection, GoesWithParticlesAlive)
{
    folder.Write("Ini/Fx.ini", "[A]\n[B]\n");
    auto* collection = new cParticleManager(500);
    collection->Load("Ini/Fx.ini");
    collection->StartAll(-1);
    for (int frame = 0; frame < 3; ++frame) {
        CaptureFeedback(4.0f, [&] { collection->UpdateAndDrawAll(true); });
        ClockAdvance(10);
    }
    ASSERT_EQ(collection->pool, nullptr);
    delete collection; // frees everything; AddressSanitizer builds check the rest
}
