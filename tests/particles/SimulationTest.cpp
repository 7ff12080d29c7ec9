// SPDX-License-Identifier: GPL-3.0-or-later
// One effect over time, driven by the frozen clock: how many particles each
// update emits, when emission stops, where particles are and how they are
// drawn, seen through what reaches OpenGL.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <set>
#include <tuple>

#include "Clock.h"
#include "FeedbackCapture.h"
#include "ParticleSystem.h"
#include "ParticleTestKit.h"
#include "Random.h"

namespace {

constexpr std::uint32_t kStart = 50000;

class Simulation : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!UseGameGlState())
            GTEST_SKIP() << "no X display";
        ClockFreeze(kStart);
        SRand(7);
    }
    void TearDown() override { ClockRelease(); }

    // One update (or draw only) of effect, returning what it drew.
    cFeedback Frame(cParticleSystem& effect, cParticle*& pool, bool update = true, float extent = 2.0f)
    {
        return CaptureFeedback(extent, [&] { effect.UpdateAndDraw(pool, update); });
    }
};

} // namespace

TEST_F(Simulation, DefaultDefinitionEmitsHalfOfWhatItOwesPerUpdate)
{
    cTestPool records(1000);
    cParticleSystem effect;
    effect.Start(-1);
    // 300 per ms for the millisecond before Start: 300 owed, 150 emitted.
    EXPECT_EQ(Frame(effect, records.pool).points.size(), 150u);
    EXPECT_EQ(effect.liveCount, 150);
    EXPECT_FLOAT_EQ(effect.toEmit, 150.0f);
    // The debt is cut to total (300) and the rest comes out.
    ClockAdvance(16);
    EXPECT_EQ(Frame(effect, records.pool).points.size(), 300u);
    EXPECT_EQ(effect.liveCount, 300);
    EXPECT_EQ(records.FreeCount(), 700);
    // Full: nothing more while all live; what is owed stays, at most total.
    ClockAdvance(16);
    Frame(effect, records.pool);
    EXPECT_EQ(effect.liveCount, 300);
    EXPECT_LE(effect.toEmit, 300.0f);
}

TEST_F(Simulation, EachUpdateEmitsTheWholePartOfHalfTheDebt)
{
    struct Case {
        float rate; // owed after the first update, one millisecond after Start
        int emitted;
        float left;
    };
    for (const Case& c : {Case{10.0f, 5, 5.0f}, Case{3.5f, 2, 1.5f}, Case{1.0f, 1, 0.0f}, Case{0.5f, 0, 0.5f}}) {
        SCOPED_TRACE(c.rate);
        cTestPool records(100);
        cParticleSystem effect;
        MakeDeterministic(effect, 100, 5000);
        effect.emitsPerMsMin = effect.emitsPerMsMax = c.rate;
        effect.Start(-1);
        Frame(effect, records.pool);
        EXPECT_EQ(effect.liveCount, c.emitted);
        EXPECT_FLOAT_EQ(effect.toEmit, c.left);
    }
}

TEST_F(Simulation, ExhaustedPoolKeepsTheDebt)
{
    cTestPool records(200);
    cParticleSystem effect;
    effect.Start(-1);
    Frame(effect, records.pool);
    ClockAdvance(10);
    Frame(effect, records.pool);
    // 300 owed (the cut to total), 50 records left: 250 still owed.
    EXPECT_EQ(effect.liveCount, 200);
    EXPECT_EQ(records.pool, nullptr);
    EXPECT_FLOAT_EQ(effect.toEmit, 250.0f);
    ClockAdvance(10);
    Frame(effect, records.pool);
    EXPECT_EQ(effect.liveCount, 200);
    EXPECT_FLOAT_EQ(effect.toEmit, 300.0f);
}

TEST_F(Simulation, LimitedDurationEmitsOnlyForTheTimeLeft)
{
    // 0.01 particles per ms: whatever the frames, what is emitted plus what is
    // still owed is the rate times the time emitted for.
    struct Case {
        std::uint32_t secondUpdate; // ms after Start
        bool stops;
    };
    for (const Case& c : {Case{498, false}, Case{499, true}, Case{5000, true}}) {
        SCOPED_TRACE(c.secondUpdate);
        ClockFreeze(kStart);
        cTestPool records(100);
        cParticleSystem effect;
        MakeDeterministic(effect, 100, 100000);
        effect.emitsPerMsMin = effect.emitsPerMsMax = 0.01f;
        effect.duration = 500;
        effect.Start(-1);
        ClockAdvance(300);
        Frame(effect, records.pool);
        EXPECT_FALSE(effect.stopped);
        ClockAdvance(c.secondUpdate - 300);
        Frame(effect, records.pool);
        EXPECT_EQ(effect.stopped, c.stops);
        const float emittedFor = c.stops ? 500.0f : static_cast<float>(c.secondUpdate + 1);
        EXPECT_NEAR(effect.liveCount + effect.toEmit, 0.01f * emittedFor, 1e-4f);
        // A stopped effect emits nothing more, though it still owes.
        if (c.stops) {
            const int live = effect.liveCount;
            ClockAdvance(1000);
            Frame(effect, records.pool);
            EXPECT_EQ(effect.liveCount, live);
        }
    }
}

TEST_F(Simulation, StartOnlyWhenStoppedAndMinusOneKeepsTheDuration)
{
    cTestPool records(100);
    cParticleSystem effect;
    MakeDeterministic(effect, 100, 1000);
    effect.duration = 20;
    effect.Start(-1);
    EXPECT_EQ(effect.remaining, 20);
    ClockAdvance(5);
    Frame(effect, records.pool);
    const int live = effect.liveCount;
    effect.Start(300); // running: no change
    EXPECT_EQ(effect.duration, 20);
    EXPECT_EQ(effect.remaining, 14); // 6 ms counted: the count began 1 ms before Start
    ClockAdvance(100);
    Frame(effect, records.pool); // stops
    ASSERT_TRUE(effect.stopped);
    ASSERT_GT(effect.liveCount, live);
    // Stopped with living particles: a new emission begins, the old ones go on.
    const int before = effect.liveCount;
    effect.Start(40);
    EXPECT_EQ(effect.duration, 40);
    Frame(effect, records.pool);
    EXPECT_EQ(effect.liveCount, before + 1);
}

TEST_F(Simulation, ActiveWhileEmittingOrWhileParticlesLive)
{
    cTestPool records(100);
    cParticleSystem effect;
    MakeDeterministic(effect, 100, 100);
    effect.duration = 10;
    EXPECT_FALSE(effect.IsActive());
    effect.Start(-1);
    EXPECT_TRUE(effect.IsActive());
    ClockAdvance(20);
    Frame(effect, records.pool);
    ASSERT_TRUE(effect.stopped);
    EXPECT_TRUE(effect.IsActive());
    const int live = effect.liveCount;
    ASSERT_GT(live, 0);
    // All particles die at age 100: the update that retires them still draws each once.
    ClockAdvance(100);
    EXPECT_EQ(Frame(effect, records.pool).points.size(), static_cast<std::size_t>(live));
    EXPECT_FALSE(effect.IsActive());
    EXPECT_EQ(effect.liveCount, 0);
    EXPECT_EQ(records.FreeCount(), 100);
    EXPECT_TRUE(Frame(effect, records.pool).points.empty());
}

TEST_F(Simulation, FallsUnderTheDefaultForceAndFades)
{
    cTestPool records(10);
    cParticleSystem effect;
    MakeDeterministic(effect, 1, 2000);
    effect.force = {0.0f, -0.000001f, 0.0f};
    effect.pos = {0.25f, 0.5f, -0.25f};
    effect.Start(-1);
    const cFeedback birth = Frame(effect, records.pool);
    ASSERT_EQ(birth.points.size(), 1u);
    EXPECT_NEAR(birth.points[0].x, 0.25f, 1e-5f);
    EXPECT_NEAR(birth.points[0].y, 0.5f, 1e-5f);
    EXPECT_NEAR(birth.points[0].z, -0.25f, 1e-5f);
    EXPECT_NEAR(birth.points[0].r, 1.0f, 1e-3f);
    EXPECT_NEAR(birth.points[0].b, 0.0f, 1e-3f);
    EXPECT_NEAR(birth.points[0].a, 1.0f, 1e-3f);

    ClockAdvance(1000);
    const cFeedback later = Frame(effect, records.pool);
    ASSERT_EQ(later.points.size(), 1u);
    EXPECT_NEAR(later.points[0].x, 0.25f, 1e-5f);
    EXPECT_NEAR(later.points[0].y, 0.5f - 0.5f * 0.000001f * 1000.0f * 1001.0f, 1e-5f);
    // Half way through its life: half way from red to transparent blue.
    EXPECT_NEAR(later.points[0].r, 0.5f, 2e-3f);
    EXPECT_NEAR(later.points[0].b, 0.5f, 2e-3f);
    EXPECT_NEAR(later.points[0].a, 0.5f, 2e-3f);
}

TEST_F(Simulation, FlightFollowsTheDrawnDirectionAndSpeed)
{
    // Heading a quarter turn from +z toward +x, elevation 0: along +x.
    cTestPool records(10);
    cParticleSystem effect;
    MakeDeterministic(effect, 1, 5000);
    effect.yawMin = effect.yawMax = 0.0f;
    effect.pitchMin = effect.pitchMax = 1.5707964f;
    effect.speedMin = effect.speedMax = 0.001f;
    effect.Start(-1);
    Frame(effect, records.pool);
    ClockAdvance(500);
    const cFeedback f = Frame(effect, records.pool);
    ASSERT_EQ(f.points.size(), 1u);
    EXPECT_NEAR(f.points[0].x, 0.5f, 1e-4f);
    EXPECT_NEAR(f.points[0].y, 0.0f, 1e-4f);
    EXPECT_NEAR(f.points[0].z, 0.0f, 1e-4f);
}

TEST_F(Simulation, EjectorPullsThroughItsPointAtAbout2857Ms)
{
    cTestPool records(10);
    cParticleSystem effect;
    MakeDeterministic(effect, 1, 10000);
    effect.pos = {1.0f, 0.0f, 0.0f};
    effect.StartEjector();
    effect.Start(-1);
    Frame(effect, records.pool);
    const std::tuple<std::uint32_t, bool> ages[] = {{2000, true}, {2857, true}, {2858, false}, {4000, false}};
    std::uint32_t age = 0;
    for (const auto& [at, before] : ages) {
        SCOPED_TRACE(at);
        ClockAdvance(at - age);
        age = at;
        const cFeedback f = Frame(effect, records.pool);
        ASSERT_EQ(f.points.size(), 1u);
        EXPECT_EQ(f.points[0].x > 0.0f, before);
        EXPECT_NEAR(f.points[0].x, 1.0f - 0.00035f * static_cast<float>(at), 1e-5f);
    }
    // Without the ejector the particle stays where it was born.
    effect.StopEjector();
    ClockAdvance(1);
    EXPECT_NEAR(Frame(effect, records.pool).points[0].x, 1.0f, 1e-6f);
}

TEST_F(Simulation, DrawOnlyShowsTheLastUpdateAndCanRepeatElsewhere)
{
    cTestPool records(10);
    cParticleSystem effect;
    MakeDeterministic(effect, 1, 1000);
    effect.speedMin = effect.speedMax = 0.001f;
    effect.yawMin = effect.yawMax = 1.5707964f; // straight up
    effect.Start(-1);
    Frame(effect, records.pool);
    ClockAdvance(400);
    const cFeedback updated = Frame(effect, records.pool);
    ASSERT_EQ(updated.points.size(), 1u);
    EXPECT_NEAR(updated.points[0].y, 0.4f, 1e-4f);

    // Later, without update: same place and colour, nothing emitted or retired,
    // and again one unit to the right, as the playing screen draws it per tile.
    ClockAdvance(5000);
    const cFeedback twice = CaptureFeedback(2.0f, [&] {
        effect.UpdateAndDraw(records.pool, false);
        glTranslatef(1.0f, 0.0f, 0.0f);
        effect.UpdateAndDraw(records.pool, false);
    });
    ASSERT_EQ(twice.points.size(), 2u);
    EXPECT_NEAR(twice.points[0].y, 0.4f, 1e-4f);
    EXPECT_NEAR(twice.points[0].x, 0.0f, 1e-4f);
    EXPECT_NEAR(twice.points[1].x, 1.0f, 1e-4f);
    EXPECT_NEAR(twice.points[1].y, 0.4f, 1e-4f);
    EXPECT_NEAR(twice.points[0].r, updated.points[0].r, 1e-6f);
    EXPECT_EQ(effect.liveCount, 1);
}

TEST_F(Simulation, TexturedParticlesAreSquaresFacingTheViewer)
{
    cTestPool records(10);
    cParticleSystem effect;
    MakeDeterministic(effect, 1, 1000);
    effect.startSizeMin = effect.startSizeMax = 0.1f;
    effect.endSizeMin = effect.endSizeMax = 0.3f;
    effect.pos = {0.2f, 0.3f, 0.1f};
    const GLuint texture = MakeWhiteTexture();
    effect.texture = static_cast<int>(texture);
    effect.Start(-1);
    Frame(effect, records.pool);
    ClockAdvance(500); // size half way from 0.1 to 0.3
    const GLint depth = ModelviewDepth();
    float centre[3] = {};
    const cFeedback f = CaptureFeedback(2.0f, [&] {
        // Any turn of the drawing space: the square still faces the viewer.
        glRotatef(35.0f, 0.0f, 1.0f, 0.0f);
        glRotatef(-25.0f, 1.0f, 0.0f, 0.0f);
        glTranslatef(0.1f, -0.2f, 0.3f);
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        const float p[3] = {0.2f, 0.3f, 0.1f};
        for (int row = 0; row < 3; ++row)
            centre[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row];
        effect.UpdateAndDraw(records.pool, true);
    });
    EXPECT_EQ(ModelviewDepth(), depth);
    EXPECT_TRUE(f.points.empty());
    const auto vertices = f.PolygonVertices();
    ASSERT_FALSE(vertices.empty()) << "the square was culled or not drawn";
    // The distinct corners, with their texture coordinates.
    std::set<std::tuple<int, int, int, int>> corners;
    for (const auto& v : vertices) {
        EXPECT_NEAR(v.z, centre[2], 1e-4f);
        EXPECT_NEAR(v.r, 0.5f, 2e-3f);
        const int sx = v.x > centre[0] ? 1 : -1;
        const int sy = v.y > centre[1] ? 1 : -1;
        EXPECT_NEAR(v.x, centre[0] + sx * 0.2f, 1e-4f);
        EXPECT_NEAR(v.y, centre[1] + sy * 0.2f, 1e-4f);
        corners.insert({sx, sy, static_cast<int>(std::lround(v.s)), static_cast<int>(std::lround(v.t))});
    }
    const std::set<std::tuple<int, int, int, int>> expected = {
        {-1, -1, 0, 0}, {1, -1, 1, 0}, {1, 1, 1, 1}, {-1, 1, 0, 1}};
    EXPECT_EQ(corners, expected);
    glDeleteTextures(1, &texture);
}

TEST_F(Simulation, PointsLeaveTexturingOnAndIgnoreSize)
{
    cTestPool records(10);
    cParticleSystem effect;
    MakeDeterministic(effect, 10, 1000);
    effect.emitsPerMsMin = effect.emitsPerMsMax = 6.0f; // 6 owed: 3 emitted
    effect.startSizeMin = effect.startSizeMax = 0.5f;
    effect.Start(-1);
    const cFeedback f = Frame(effect, records.pool);
    EXPECT_EQ(effect.liveCount, 3);
    EXPECT_EQ(f.points.size(), 3u);
    EXPECT_TRUE(f.polygons.empty());
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Simulation, ParticleOfLifeZeroIsRetiredUnseen)
{
    // A life of 0.9 ms is cut to 0.
    cTestPool records(10);
    cParticleSystem effect;
    MakeDeterministic(effect, 5, 0);
    effect.lifeMin = effect.lifeMax = 0.9f;
    effect.emitsPerMsMin = effect.emitsPerMsMax = 2.0f;
    effect.Start(-1);
    const cFeedback f = Frame(effect, records.pool);
    EXPECT_TRUE(f.points.empty());
    EXPECT_EQ(effect.liveCount, 0);
    EXPECT_EQ(records.FreeCount(), 10);
    EXPECT_TRUE(effect.IsActive()); // still emitting
}

TEST_F(Simulation, NegativeRatesAndTotalsEmitNothing)
{
    cTestPool records(10);
    cParticleSystem negativeRate;
    MakeDeterministic(negativeRate, 5, 1000);
    negativeRate.emitsPerMsMin = negativeRate.emitsPerMsMax = -3.0f;
    cParticleSystem negativeTotal;
    MakeDeterministic(negativeTotal, -5, 1000);
    for (cParticleSystem* effect : {&negativeRate, &negativeTotal}) {
        effect->Start(-1);
        ClockAdvance(10);
        EXPECT_TRUE(Frame(*effect, records.pool).points.empty());
        EXPECT_EQ(effect->liveCount, 0);
        EXPECT_GE(effect->toEmit, 0.0f);
    }
}

TEST(ParticleGeometry, OffsetsAndDirections)
{
    const float quarter = 1.5707964f;
    struct Case {
        cVector3 got;
        cVector3 expected;
    };
    const Case cases[] = {
        {SphericalOffset(2.0f, 0.0f, 1.0f), {0.0f, 0.0f, 2.0f}},          // polar angle from +z
        {SphericalOffset(2.0f, quarter, 0.0f), {2.0f, 0.0f, 0.0f}},       // azimuth from +x
        {SphericalOffset(2.0f, quarter, quarter), {0.0f, 2.0f, 0.0f}},    // ... toward +y
        {SphericalOffset(-1.0f, quarter, 0.0f), {-1.0f, 0.0f, 0.0f}},     // a negative radius mirrors
        {DirectionFromAngles(0.0f, 0.0f), {0.0f, 0.0f, 1.0f}},            // heading 0: +z
        {DirectionFromAngles(0.0f, quarter), {1.0f, 0.0f, 0.0f}},         // heading from +z toward +x
        {DirectionFromAngles(quarter, 1.0f), {0.0f, 1.0f, 0.0f}},         // elevation: up
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.got.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(c.got.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(c.got.z, c.expected.z, 1e-6f);
    }
}

TEST(ParticleGeometry, RandomRangeCoversItsBounds)
{
    SRand(1);
    float low = 10.0f, high = -10.0f;
    for (int i = 0; i < 20000; ++i) {
        const float v = RandomRange(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f + 1e-6f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_LT(low, -1.99f);
    EXPECT_GT(high, 2.99f);
    EXPECT_FLOAT_EQ(RandomRange(4.5f, 4.5f), 4.5f);
    // Reversed bounds are fine: a value between them.
    const float v = RandomRange(1.0f, 0.0f);
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
}
