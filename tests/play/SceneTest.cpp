// SPDX-License-Identifier: GPL-3.0-or-later
// What the playing screen builds and draws: the camera modes, the rolling
// ball, the wall blocks' sides, the board on the screen, the caption and the
// icon, and the flame and smoke effects.
#include <GL/freeglut.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "BoardText.h"
#include "Camera.h"
#include "Clock.h"
#include "GameFixture.h"
#include "GlTestContext.h"
#include "ParticleManager.h"
#include "ParticleSystem.h"
#include "Random.h"
#include "Shell.h"
#include "TestImages.h"

namespace {

using Vec3 = std::array<float, 3>;

void ExpectNear(const float* actual, const Vec3& expected, const char* what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << "[" << i << "]";
}

void ExpectColour(const std::vector<int>& pixel, int r, int g, int b, const char* what)
{
    EXPECT_NEAR(pixel[0], r, 8) << what;
    EXPECT_NEAR(pixel[1], g, 8) << what;
    EXPECT_NEAR(pixel[2], b, 8) << what;
}

} // namespace

// ---------------------------------------------------------------------------
// Camera

struct CameraCase {
    int digit;
    Vec3 eye, center;             // right after the preset, from eye (1, 2, 3), centre (4, 5, 6)
    Vec3 followedEye, followedCenter; // after a frame of 5 s with the piece at column 0, row 11
};

void PrintTo(const CameraCase& c, std::ostream* out) { *out << "key " << c.digit; }

class CameraModes : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraModes, EachPresetWritesItsValuesAndFollowsItsTargets)
{
    const CameraCase& c = GetParam();
    cCamera camera;
    camera.eye[0] = 1, camera.eye[1] = 2, camera.eye[2] = 3;
    camera.center[0] = 4, camera.center[1] = 5, camera.center[2] = 6;
    ASSERT_TRUE(camera.Preset(c.digit));
    EXPECT_EQ(camera.mode, c.digit);
    ExpectNear(camera.eye, c.eye, "eye");
    ExpectNear(camera.center, c.center, "center");
    camera.Follow({0.0f, 11.0f}, 5000);
    ExpectNear(camera.eye, c.followedEye, "followed eye");
    ExpectNear(camera.center, c.followedCenter, "followed center");
}

INSTANTIATE_TEST_SUITE_P(
    Digits, CameraModes,
    ::testing::Values(
        // Mode 1 swings to the side opposite the piece and stays 12 rows nearer.
        CameraCase{1, {1, 12, 3}, {8, 0.5f, 6}, {16, 12, 23}, {8, 0.5f, 6}},
        CameraCase{2, {8, 12, 18}, {4, 0.5f, 6}, {8, 12, 18}, {0, 0.5f, 11}},
        CameraCase{3, {8, 12, 3}, {8, 0.5f, 6}, {8, 12, 23}, {8, 0.5f, 6}},
        CameraCase{4, {8, 12, 18}, {8, 0.5f, 6}, {8, 12, 18}, {8, 0.5f, 6}},
        CameraCase{5, {3, 14, 20}, {8, 0.5f, 6}, {3, 14, 20}, {8, 0.5f, 6}},
        CameraCase{6, {13, 14, 20}, {8, 0.5f, 6}, {13, 14, 20}, {8, 0.5f, 6}},
        CameraCase{7, {8, 17, 6}, {8, 0, 5.9f}, {8, 17, 6}, {8, 0, 5.9f}}));

TEST(Camera, OtherDigitsChangeNothing)
{
    cCamera camera;
    for (int digit : {0, 8, 9})
        EXPECT_FALSE(camera.Preset(digit));
    EXPECT_EQ(camera.mode, 1);
    ExpectNear(camera.eye, {8, 12, 18}, "eye");
    ExpectNear(camera.center, {8, 0.5f, 6}, "center");
}

TEST_F(GameTest, TheCameraFollowsTheActivePieceByTheFrameTime)
{
    WriteSet("Corner", {BoardText({"...............F", "................", "................", "................",
                               "................", "................", "................", "................",
                               "................", "................", "................", "B.............C."})});
    auto game = Start("Corner");
    // A quarter of a second goes a quarter of the way.
    Frame(*game, 250);
    ExpectNear(game->camera.eye, {10, 12, 19.25f}, "eye after 250 ms");
    // The crate becomes the target once it is the active piece.
    game->Keyboard(13, 0, 0);
    Frame(*game, 1000);
    ExpectNear(game->camera.eye, {2, 12, 23}, "eye on the crate");
}

// ---------------------------------------------------------------------------
// The rolling ball

namespace {

using Matrix = std::array<float, 16>; // column-major

Matrix Rotation(float degrees, float x, float y, float z)
{
    const float a = degrees * static_cast<float>(M_PI) / 180.0f;
    const float c = std::cos(a), s = std::sin(a), k = 1.0f - c;
    // Column-major: element (row i, column j) at [j * 4 + i].
    return {x * x * k + c,     y * x * k + z * s, z * x * k - y * s, 0,
            x * y * k - z * s, y * y * k + c,     z * y * k + x * s, 0,
            x * z * k + y * s, y * z * k - x * s, z * z * k + c,     0,
            0,                 0,                 0,                 1};
}

Matrix Multiply(const Matrix& a, const float* b)
{
    Matrix m{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                m[column * 4 + row] += a[k * 4 + row] * b[column * 4 + k];
    return m;
}

} // namespace

struct RollCase {
    const char* name;
    int key;
    float degrees;
    float x, y, z; // the axis
};

void PrintTo(const RollCase& c, std::ostream* out) { *out << c.name; }

class BallRoll : public GameTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(BallRoll, OneTileTurnsTheBall163DegreesAboutTheWorldAxisAcrossItsPath)
{
    const RollCase& c = GetParam();
    // The ball at (5, 5) with walls two tiles away in every direction.
    WriteSet("Roll", {BoardText({"F...............", "................", "................", ".....W..........",
                             "................", "...W.B.W........", "................", ".....W..........",
                             "..............C."})});
    auto game = Start("Roll");
    Frame(*game, 15);
    Matrix before;
    std::copy(game->ballMatrix, game->ballMatrix + 16, before.begin());
    Push(*game, c.key, 15);
    ASSERT_NE(game->ballPos.x == 5.0f, game->ballPos.y == 5.0f) << "one tile in one direction";
    const Matrix expected = Multiply(Rotation(c.degrees, c.x, c.y, c.z), before.data());
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(game->ballMatrix[i], expected[i], 1e-4f) << i;

    // The crate's moves leave the ball as it is.
    std::copy(game->ballMatrix, game->ballMatrix + 16, before.begin());
    game->Keyboard(13, 0, 0);
    Push(*game, GLUT_KEY_LEFT, 15);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(game->ballMatrix[i], before[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Directions, BallRoll,
                         ::testing::Values(RollCase{"Right", GLUT_KEY_RIGHT, 163, 0, 0, -1},
                                           RollCase{"Left", GLUT_KEY_LEFT, -163, 0, 0, -1},
                                           RollCase{"Down", GLUT_KEY_DOWN, 163, 1, 0, 0},
                                           RollCase{"Up", GLUT_KEY_UP, -163, 1, 0, 0}),
                         [](const ::testing::TestParamInfo<RollCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Wall blocks, as sent to OpenGL (feedback mode: every polygon of the list,
// with its texture coordinates, turned back into world coordinates).

namespace {

struct Corner {
    double x, y, z, s, t;
};

std::vector<std::vector<Corner>> CaptureList(GLuint list)
{
    const int width = 640, height = 480;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-1.0, 17.0, -1.0, 2.0, -14.0, 2.0); // the world box, seen along -z
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_CULL_FACE);

    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);

    std::vector<GLfloat> buffer(200000);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glCallList(list);
    const int used = glRenderMode(GL_RENDER);

    glEnable(GL_CULL_FACE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);

    std::vector<std::vector<Corner>> polygons;
    const int vertexSize = 3 + 4 + 4;
    for (int i = 0; i < used;) {
        const int token = static_cast<int>(buffer[i++]);
        if (token == GL_POLYGON_TOKEN) {
            const int count = static_cast<int>(buffer[i++]);
            std::vector<Corner> polygon;
            for (int k = 0; k < count; ++k, i += vertexSize) {
                Corner corner{};
                gluUnProject(buffer[i], buffer[i + 1], buffer[i + 2], model, projection, viewport, &corner.x,
                             &corner.y, &corner.z);
                corner.s = buffer[i + 7];
                corner.t = buffer[i + 8];
                polygon.push_back(corner);
            }
            polygons.push_back(polygon);
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            i += 1;
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                   token == GL_COPY_PIXEL_TOKEN) {
            i += vertexSize;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            i += 2 * vertexSize;
        } else {
            ADD_FAILURE() << "unknown feedback token " << token;
            break;
        }
    }
    return polygons;
}

// What a wall list shows, by block (column, row): the sides with the wall
// picture ("N" far, "S" near, "W" left, "E" right) and the shaded ones.
struct WallSurfaces {
    std::map<std::pair<int, int>, std::string> pictured, shaded;
    std::map<std::pair<int, int>, std::array<double, 4>> tops; // s0, s1, t0, t1
    std::map<std::pair<int, int>, std::array<double, 2>> nearStrips; // t0, t1 of the near side
};

WallSurfaces Classify(const cLevel& model, const std::vector<std::vector<Corner>>& polygons)
{
    const auto wall = [&](int c, int r) { return model.GetTile(c, r) == 'W'; };
    std::map<std::pair<int, int>, std::map<char, bool>> pictured, shaded;
    WallSurfaces result;
    for (const auto& polygon : polygons) {
        double lo[5] = {1e9, 1e9, 1e9, 1e9, 1e9}, hi[5] = {-1e9, -1e9, -1e9, -1e9, -1e9};
        for (const Corner& k : polygon) {
            const double v[5] = {k.x, k.y, k.z, k.s, k.t};
            for (int j = 0; j < 5; ++j)
                lo[j] = std::min(lo[j], v[j]), hi[j] = std::max(hi[j], v[j]);
        }
        const double eps = 1e-3;
        const bool full = hi[3] - lo[3] > 0.99 && hi[4] - lo[4] > 0.99; // the whole smoke picture
        std::pair<int, int> block;
        char side;
        if (hi[1] - lo[1] < eps) { // the top
            block = {static_cast<int>(std::floor(lo[0] + eps)), static_cast<int>(std::floor(lo[2] + eps))};
            auto& top = result.tops[block];
            top = {lo[3], hi[3], lo[4], hi[4]};
            continue;
        }
        if (hi[0] - lo[0] < eps) { // a left or right side
            const int x = static_cast<int>(std::lround(lo[0])), r = static_cast<int>(std::floor(lo[2] + eps));
            if (wall(x, r) && !wall(x - 1, r))
                block = {x, r}, side = 'W';
            else
                block = {x - 1, r}, side = 'E';
        } else { // a far or near side
            const int z = static_cast<int>(std::lround(lo[2])), c = static_cast<int>(std::floor(lo[0] + eps));
            if (wall(c, z) && !wall(c, z - 1))
                block = {c, z}, side = 'N';
            else
                block = {c, z - 1}, side = 'S';
            if (!full && side == 'S')
                result.nearStrips[block] = {lo[4], hi[4]};
        }
        (full ? shaded : pictured)[block][side] = true;
    }
    const auto collect = [](const auto& found, std::map<std::pair<int, int>, std::string>& out) {
        for (const auto& [block, sides] : found)
            for (char side : std::string("NSWE"))
                if (sides.count(side))
                    out[block] += side;
    };
    collect(pictured, result.pictured);
    collect(shaded, result.shaded);
    return result;
}

} // namespace

TEST_F(GameTest, WallSidesAreDrawnTowardsOpenTilesAndFarSidesOnlyFromRowSix)
{
    WriteSet("Walls", {BoardText({"F...............", "................", "................", "W....WW.........",
                              "................", "..........W.....", "............W...", "................",
                              "B.............C."})});
    auto game = Start("Walls");
    const WallSurfaces walls = Classify(game->model, CaptureList(game->wallList.Name()));

    using Block = std::pair<int, int>;
    const std::map<Block, std::string> pictured = {
        {{0, 3}, "SWE"},  // on the board's edge: the outer side is drawn
        {{5, 3}, "SW"},   // nothing between two neighbouring walls
        {{6, 3}, "SE"},
        {{10, 5}, "SWE"}, // row 5: no far side
        {{12, 6}, "NSWE"} // row 6: a far side, for the top view
    };
    const std::map<Block, std::string> shaded = {
        {{0, 3}, "NSWE"}, {{5, 3}, "NSW"}, {{6, 3}, "NSE"}, {{10, 5}, "NSWE"}, {{12, 6}, "NSWE"}};
    EXPECT_EQ(walls.pictured, pictured);
    EXPECT_EQ(walls.shaded, shaded);

    // One picture over the whole board, four tiles by four: each top shows
    // the cell (column mod 4, row mod 4), and the near side continues it.
    ASSERT_EQ(walls.tops.size(), 5u);
    for (const auto& [block, top] : walls.tops) {
        const double s0 = (block.first % 4) * 0.25, t0 = (block.second % 4) * 0.25;
        EXPECT_NEAR(top[0], s0, 1e-4);
        EXPECT_NEAR(top[1], s0 + 0.25, 1e-4);
        EXPECT_NEAR(top[2], t0, 1e-4);
        EXPECT_NEAR(top[3], t0 + 0.25, 1e-4);
        ASSERT_TRUE(walls.nearStrips.count(block));
        EXPECT_NEAR(walls.nearStrips.at(block)[0], t0 + 0.25, 1e-4);
        EXPECT_NEAR(walls.nearStrips.at(block)[1], t0 + 0.375, 1e-4);
    }
}

// ---------------------------------------------------------------------------
// Frames on the screen

TEST_F(GameTest, TheBoardIsDrawnWhereTheCameraSaysWithThePicturesDrawnForTheLevel)
{
    // Every picture a colour of its own, so the pixels tell which was drawn.
    for (int n = 0; n < 6; ++n)
        WritePicture("Floor" + std::to_string(n) + ".jpg", 30 + 40 * n, 60, 90);
    for (int n = 0; n < 8; ++n)
        WritePicture("Wall" + std::to_string(n) + ".jpg", 60, 20 + 30 * n, 200);
    for (int n = 0; n < 4; ++n) {
        WritePicture("Ball" + std::to_string(n) + ".jpg", 250, 40 + 60 * n, 0);
        WritePicture("Cube" + std::to_string(n) + ".jpg", 90, 200, 20 + 60 * n);
    }
    WritePicture("front.jpg", 200, 100, 150);
    WriteSet("Look", {BoardText({"...............F", "................", "............W...", "................",
                             "................", "..C.............", "................", "................",
                             "........B.......", "................", "................", "................"})});

    // The draws the screen makes, replayed: the collection seeds the
    // generator from the clock, then the ball's orientation takes four
    // numbers before the floor, wall, ball and crate pictures are drawn.
    SRand(kStartClock);
    for (int i = 0; i < 4; ++i)
        Rand();
    const int floor = Rand() * 6 / 32768, wall = Rand() * 8 / 32768, ball = Rand() * 4 / 32768,
              crate = Rand() * 4 / 32768;

    auto game = Start("Look");
    game->Keyboard('4', 0, 0);
    Frame(*game, 15);
    ExpectColour(PixelOf(game->camera, 4.5, 0.0, 8.5), 30 + 40 * floor, 60, 90, "floor");
    ExpectColour(PixelOf(game->camera, 12.5, 0.5, 2.5), 60, 20 + 30 * wall, 200, "wall top");
    ExpectColour(PixelOf(game->camera, 8.5, 0.5, 8.5), 250, 40 + 60 * ball, 0, "ball");
    ExpectColour(PixelOf(game->camera, 2.5, 1.0, 5.5), 90, 200, 20 + 60 * crate, "crate top");
    // Above the board's far edge: the backdrop's far face.
    ExpectColour(PixelAt(GlTestContext::Width() / 2, GlTestContext::Height() - 40), 200, 100, 150, "backdrop");

    // From the top view the same floor tile is elsewhere on the screen,
    // and still floor.
    game->Keyboard('7', 0, 0);
    Frame(*game, 15);
    const auto top = OnScreen(game->camera, 4.5, 0.0, 8.5);
    EXPECT_NE(top, (OnScreen(cCamera{}, 4.5, 0.0, 8.5)));
    ExpectColour(PixelAt(top[0], top[1]), 30 + 40 * floor, 60, 90, "floor from the top");
}

TEST_F(GameTest, TheCaptionAndTheActivePieceAreInTheTopCorners)
{
    for (int n = 0; n < 4; ++n) {
        WritePicture("Ball" + std::to_string(n) + ".jpg", 250, 20, 0);
        WritePicture("Cube" + std::to_string(n) + ".jpg", 0, 230, 20);
    }
    WriteSet("Corners", {BoardText({"B.C............F"})});
    auto game = Start("Corners");
    Frame(*game, 15);
    // A window 640 wide: S = 32. The caption starts 16 pixels from the left
    // and is centred 32 pixels below the top; the icon is centred 32 pixels
    // from the right and the top.
    const int w = GlTestContext::Width(), h = GlTestContext::Height();
    ASSERT_EQ(w, 640);
    const std::vector<int> caption = PixelAt(20, h - 32), beside = PixelAt(10, h - 32);
    EXPECT_GT(caption[1], beside[1] + 100) << "the caption (without a font picture, plain glyphs) adds light";
    const std::vector<int> ball = PixelAt(w - 32, h - 32);
    EXPECT_GT(ball[0], 150);
    EXPECT_LT(ball[1], 100);

    game->Keyboard(13, 0, 0);
    Frame(*game, 15);
    const std::vector<int> crate = PixelAt(w - 32, h - 32);
    EXPECT_GT(crate[1], 150);
    EXPECT_LT(crate[0], 100);
}

TEST_F(GameTest, OneFlameEffectAndOneSmokeEffectServeEveryTile)
{
    const std::string keys = "totalParticles=40\nemitsPerMsMin=1\nemitsPerMsMax=1\nlifeMin=400\nlifeMax=400\n";
    folder.Write("Ini/Game.ini", "[Calbra]\n" + keys + "[Smoke]\n" + keys);
    WriteSet("Fire", {BoardText({"B...F..F..W....F", "..............C."})});
    auto game = Start("Fire");
    ASSERT_NE(game->flameEffect, nullptr);
    ASSERT_NE(game->smokeEffect, nullptr);
    Frame(*game, 15);
    EXPECT_NE(game->flameEffect->live, nullptr);
    EXPECT_EQ(game->flameEffect->lastUpdate, timeGetTime());
    // No flame put out yet: the smoke is neither advanced nor drawn.
    EXPECT_EQ(game->smokeEffect->live, nullptr);
    const std::uint32_t smokeStart = game->smokeEffect->lastUpdate;
    Frame(*game, 15);
    EXPECT_EQ(game->smokeEffect->lastUpdate, smokeStart);

    game->SpecialKey(GLUT_KEY_RIGHT, 0, 0);
    Settle(*game);
    ASSERT_EQ(game->model.flameCount, 1);
    EXPECT_NE(game->smokeEffect->live, nullptr);
    EXPECT_EQ(game->smokeEffect->lastUpdate, timeGetTime());
}

TEST_F(GameTest, AnEffectMissingFromItsFileIsLeftOutOfTheScene)
{
    folder.Write("Ini/Game.ini", "[Smoke]\ntotalParticles=40\nemitsPerMsMin=1\nemitsPerMsMax=1\n");
    WriteSet("Fire", {BoardText({"B...F..F..W....F", "..............C."})});
    auto game = Start("Fire");
    EXPECT_EQ(game->flameEffect, nullptr);
    ASSERT_NE(game->smokeEffect, nullptr);
    Frame(*game, 15);
    game->SpecialKey(GLUT_KEY_RIGHT, 0, 0);
    Settle(*game);
    EXPECT_EQ(game->model.flameCount, 1);
    EXPECT_NE(game->smokeEffect->live, nullptr);
}

// ---------------------------------------------------------------------------
// Flames and smoke through impostors: each drawn once per frame into a
// picture of its own, then one square per tile. They must show what drawing
// every particle at every tile shows.

namespace {

// What a frame leaves behind for the next draw.
struct GlState {
    std::array<GLint, 4> viewport{}, scissorBox{};
    GLint framebuffer = 0, matrixMode = 0, texture = 0, blendSource = 0, blendDestination = 0;
    std::array<GLfloat, 16> modelView{}, projection{};
    std::array<GLfloat, 4> clearColour{}, colour{};
    std::array<GLboolean, 6> switches{}; // blend, depth test, scissor test, cull face, 2D texture, depth writes

    bool operator==(const GlState&) const = default;
};

GlState ReadGlState()
{
    GlState s;
    glGetIntegerv(GL_VIEWPORT, s.viewport.data());
    glGetIntegerv(GL_SCISSOR_BOX, s.scissorBox.data());
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &s.framebuffer);
    glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
    glGetIntegerv(GL_BLEND_SRC, &s.blendSource);
    glGetIntegerv(GL_BLEND_DST, &s.blendDestination);
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelView.data());
    glGetFloatv(GL_PROJECTION_MATRIX, s.projection.data());
    glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clearColour.data());
    glGetFloatv(GL_CURRENT_COLOR, s.colour.data());
    const GLenum caps[5] = {GL_BLEND, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_CULL_FACE, GL_TEXTURE_2D};
    for (int i = 0; i < 5; ++i)
        s.switches[i] = glIsEnabled(caps[i]);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &s.switches[5]);
    return s;
}

} // namespace

class FireImpostors : public GameTest, public ::testing::WithParamInterface<int> {
protected:
    // Frames of the board below on a frozen clock from a fixed start, with
    // the camera `digit`, the ball rolling through a row of flames (which
    // leaves smoke behind), drawn with or without impostors. Returns the
    // pictures of the frames from the fourth on, and the state the last
    // frame left. With `trim` off, the impostors' squares are shown whole
    // rather than cut down to where their pictures hold light.
    std::vector<std::vector<unsigned char>> Run(bool impostors, GlState* after, bool trim = true)
    {
        auto game = StartAfresh("Fire");
        EXPECT_TRUE(game->flameImpostor.Ready());
        game->fireImpostors = impostors;
        game->flameImpostor.trimToLight = game->smokeImpostor.trimToLight = trim;
        game->Keyboard(static_cast<unsigned char>('0' + GetParam()), 0, 0);
        game->SpecialKey(GLUT_KEY_RIGHT, 0, 0);
        std::vector<std::vector<unsigned char>> pictures;
        for (int frame = 0; frame < 12; ++frame) {
            // From frame to frame the particles are born half a tile left
            // or right of the last ones.
            game->flameEffect->pos.x = game->smokeEffect->pos.x = frame % 2 ? 0.25f : 0.75f;
            Frame(*game, 30);
            if (frame >= 3)
                pictures.push_back(
                    GlTestContext::ReadPixels(0, 0, GlTestContext::Width(), GlTestContext::Height()));
        }
        if (after) {
            *after = ReadGlState();
            // Texture names differ from run to run: what must be the same is
            // which of the game's pictures the frame left bound.
            for (const cTexture* picture : {&game->ballTexture, &game->crateTexture})
                if (picture->Valid() && after->texture == static_cast<GLint>(picture->Gl()))
                    after->texture = picture == &game->ballTexture ? -2 : -3;
        }
        return pictures;
    }

    void SetUp() override
    {
        GameTest::SetUp();
        if (IsSkipped())
            return;
        // Particles that live 25 ms, on a frame every 30 ms: every frame
        // shows particles born in it, at new places (see Run), so a picture
        // kept from the frame before shows in the wrong places.
        const std::string keys = "totalParticles=40\nemitsPerMsMin=1\nemitsPerMsMax=1\nlifeMin=25\nlifeMax=25\n"
                                 "rMin=0.1\nrMax=0.35\ntMin=1.5708\ntMax=1.5708\npMax=6.28\nspeedMin=0\nspeedMax=0\n"
                                 "startSizeMin=0.05\nstartSizeMax=0.12\nendSizeMin=0.05\nendSizeMax=0.1\n"
                                 "pos.x=0.5\npos.y=0.5\npos.z=0.5\n";
        folder.Write("Ini/Game.ini", "[Calbra]\ntexture=textures/Flame.jpg\n" + keys +
                                         "startColorMin.r=1\nstartColorMax.r=1\nstartColorMin.a=1\nstartColorMax.a=1\n"
                                         "[Smoke]\ntexture=textures/Smoke.jpg\n" + keys);
        // A black scene, so that all light on the screen is the effects'.
        for (int n = 0; n < 8; ++n)
            for (const char* kind : {"Floor", "Wall", "Ball", "Cube"})
                WritePicture(kind + std::to_string(n) + ".jpg", 0, 0, 0);
        for (const char* side : {"front.jpg", "left.jpg", "right.jpg", "down.jpg"})
            WritePicture(side, 0, 0, 0);
        // Particle pictures lit in their middle only, black around it, as
        // the game's own are: the effects' pictures hold light in part of
        // their squares.
        for (const auto& [name, r, g, b] : {std::tuple{"Flame.jpg", 230, 160, 60}, std::tuple{"Smoke.jpg", 200, 200, 200}}) {
            TestImage picture(64, 64);
            picture.Fill(0, 0, 64, 64, 0, 0, 0);
            picture.Fill(20, 20, 24, 24, static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                         static_cast<unsigned char>(b));
            folder.Write(std::string("textures/") + name, EncodeJpeg(picture));
        }
        WriteSet("Fire", {BoardText({"B...F.F.F.....F.", "..F...F.....F...", "....F..W.F......", "F.........F.....",
                                 "......F.....F...", "..F.......F.....", "..............C."})});
    }
};

TEST_P(FireImpostors, ShowTheLightOfEveryParticleAtEveryTileAndLeaveNoStateBehind)
{
    GlState withParticles, withImpostors;
    const auto reference = Run(false, &withParticles);
    const auto pictured = Run(true, &withImpostors);
    ASSERT_EQ(reference.size(), pictured.size());
    const int w = GlTestContext::Width(), h = GlTestContext::Height();
    for (std::size_t i = 0; i < reference.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 4));
        ASSERT_EQ(reference[i].size(), pictured[i].size());
        EXPECT_NE(reference[i], i > 0 ? reference[i - 1] : std::vector<unsigned char>{})
            << "the frames differ, so a picture kept from the last frame would show";
        // Light, block by block (8 x 8 pixels): the squares are resampled
        // pictures laid flat, so single pixels at the particles' edges
        // differ; a flame a tile away, or last frame's flames, moves the
        // light to other blocks. 
        const double error = LightError(BlockLight(reference[i], w, h), BlockLight(pictured[i], w, h));
        EXPECT_LT(error, 0.1);
    }
    EXPECT_TRUE(withImpostors == withParticles) << "a state change leaked out of the frame";
}

// The squares cut down to the light of their pictures show what the whole
// squares show, but for rounding: a pixel left out is one whose part of the
// picture is dark. (The effects here float above the floor: where a square
// meets the floor, its cut corners give the depth test other values along
// that line, so there a row of pixels may go either way.)
TEST_P(FireImpostors, SquaresCutToTheirLightShowWhatTheWholeSquaresShow)
{
    const auto whole = Run(true, nullptr, false);
    const auto cut = Run(true, nullptr, true);
    ASSERT_EQ(whole.size(), cut.size());
    const std::size_t pixels = whole.front().size() / 3;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 4));
        ASSERT_EQ(whole[i].size(), cut[i].size());
        std::size_t differing = 0;
        for (std::size_t p = 0; p < pixels; ++p) {
            int most = 0;
            for (int c = 0; c < 3; ++c)
                most = std::max(most, std::abs(whole[i][p * 3 + c] - cut[i][p * 3 + c]));
            differing += most > 2;
        }
        EXPECT_EQ(differing, 0u) << "of " << pixels << " pixels";
    }
}

INSTANTIATE_TEST_SUITE_P(Cameras, FireImpostors, ::testing::Values(1, 2, 3, 4, 5, 6, 7),
                         [](const auto& info) { return "Camera" + std::to_string(info.param); });

// The backdrop is drawn only where the board's floor leaves the window
// uncovered; the frames must be those of the whole backdrop, pixel for
// pixel. Every frame starts on a window painted a colour the scene never
// shows, so a pixel the backdrop should have drawn and did not shows it. The
// cameras are the seven presets (mode 1 to 3 follow the rolling ball, so the
// outline moves from frame to frame) and an eye so low over the board that
// corners of the floor lie behind it.
class BackdropAroundBoard : public GameTest, public ::testing::WithParamInterface<int> {
protected:
    std::vector<std::vector<unsigned char>> Run(bool around)
    {
        auto game = StartAfresh("Yard");
        game->backdropAroundBoard = around;
        if (GetParam() > 0) {
            game->Keyboard(static_cast<unsigned char>('0' + GetParam()), 0, 0);
        } else {
            game->Keyboard('4', 0, 0);
            const float eye[3] = {8.0f, 1.5f, 6.0f}, center[3] = {8.0f, 0.5f, 0.0f};
            for (int i = 0; i < 3; ++i)
                game->camera.eye[i] = eye[i], game->camera.center[i] = center[i];
        }
        game->SpecialKey(GLUT_KEY_RIGHT, 0, 0);
        std::vector<std::vector<unsigned char>> pictures;
        for (int frame = 0; frame < 6; ++frame) {
            glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            Frame(*game, 60);
            pictures.push_back(GlTestContext::ReadPixels(0, 0, GlTestContext::Width(), GlTestContext::Height()));
        }
        return pictures;
    }

    void SetUp() override
    {
        GameTest::SetUp();
        if (IsSkipped())
            return;
        WriteSet("Yard", {BoardText({"B...F...W.......", "..F.....W...F...", "....F..W.F......", "F.........F.....",
                                     "......F.....F...", "..F.......F.....", "..............C."})});
    }
};

TEST_P(BackdropAroundBoard, ShowsTheSameFramesAsTheWholeBackdrop)
{
    const auto whole = Run(false);
    const auto around = Run(true);
    ASSERT_EQ(whole.size(), around.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        ASSERT_EQ(whole[i].size(), around[i].size());
        std::size_t differing = 0;
        for (std::size_t k = 0; k < whole[i].size(); ++k)
            differing += whole[i][k] != around[i][k];
        EXPECT_EQ(differing, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cameras, BackdropAroundBoard, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7),
                         [](const auto& info) {
                             return info.param == 0 ? std::string("EyeLowOverTheBoard")
                                                    : "Camera" + std::to_string(info.param);
                         });

// The ball behind a wall, seen from the default height: where the wall's top
// stands in front of the ball's lower part, that part shows through it in
// the ball's colour; without the wall the same pixel is the ball itself, and
// the wall beside the ball keeps its own colour.
TEST_F(GameTest, APieceBehindAWallShowsThroughIt)
{
    for (int n = 0; n < 8; ++n)
        WritePicture("Wall" + std::to_string(n) + ".jpg", 20, 40, 230);
    for (int n = 0; n < 4; ++n) {
        WritePicture("Ball" + std::to_string(n) + ".jpg", 240, 30, 20);
        WritePicture("Cube" + std::to_string(n) + ".jpg", 30, 230, 30);
    }
    const std::vector<std::string> rows = {"F...............", "................", "................",
                                           "................", "................", "........B.......",
                                           "........W.....C.", "................"};
    std::vector<std::string> open = rows;
    open[6][8] = '.';
    WriteSet("Behind", {BoardText(rows), BoardText(open)});
    for (const bool wall : {true, false}) {
        SCOPED_TRACE(wall ? "behind the wall" : "in the open");
        auto game = Start("Behind", wall ? 0 : 1);
        game->Keyboard('4', 0, 0);
        Frame(*game, 2000); // past the large "Level N"
        // The ball's near lower part; from the camera the wall's top lies in front of it.
        const std::vector<int> hidden = PixelOf(game->camera, 8.5, 0.25, 5.93);
        EXPECT_GT(hidden[0], 120) << "the ball's red";
        EXPECT_LT(hidden[2], 120);
        if (wall) {
            EXPECT_GT(hidden[2], 40) << "mixed over the wall's blue";
            const std::vector<int> beside = PixelOf(game->camera, 8.1, 0.5, 6.9);
            ExpectColour(beside, 20, 40, 230, "the wall in front of the floor");
        }
    }
}

// The corner text stands on a dark backing, so that it reads on a white sky;
// in the top view it is set smaller, above the board's far edge, where the
// board (a grey floor here) shows neither the text nor its backing.
TEST_F(GameTest, TheCornerTextHasABackingAndStaysOffTheBoardFromTheTop)
{
    for (const char* face : {"left.jpg", "right.jpg", "down.jpg", "front.jpg"})
        WritePicture(face, 255, 255, 255);
    for (int n = 0; n < 6; ++n)
        WritePicture("Floor" + std::to_string(n) + ".jpg", 128, 128, 128);
    WriteSet("Corner", {BoardText({"................", "................", "................", "................",
                                   "................", "................", "................", "................",
                                   "................", "................", "........B.......", "C..............F"})});
    auto game = Start("Corner");
    const int w = GlTestContext::Width(), h = GlTestContext::Height();
    const float S = w * 0.05f;
    for (int mode : {4, 7}) {
        SCOPED_TRACE(mode);
        game->Keyboard(static_cast<unsigned char>('0' + mode), 0, 0);
        Frame(*game, 2000); // the camera there, the large "Level N" gone
        const float size = mode == 7 ? S * 0.55f : S;
        const int y = static_cast<int>(mode == 7 ? h - S * 0.1f - size * 0.5f : h - S);
        // Just left of the first glyph: the backing, dark on the white sky.
        const std::vector<int> backing = PixelAt(static_cast<int>(S * 0.5f - size * 0.1f), y);
        EXPECT_LT(backing[0], 130);
        EXPECT_GT(PixelAt(w / 2, h - 2)[0], 230) << "the white sky elsewhere";
        if (mode != 7)
            continue;
        // Below the board's far edge the floor's grey, untouched, under
        // the whole width of the text.
        const auto corner = OnScreen(game->camera, 0.0, 0.0, 0.0);
        const int edge = corner[1];
        ASSERT_LT(edge, h - 10);
        for (int x = corner[0] + 3; x < w / 2; x += 3)
            for (int row = edge - 3; row > edge - 12; --row) {
                const std::vector<int> p = PixelAt(x, row);
                ASSERT_NEAR(p[0], 128, 12) << x << "," << row;
            }
    }
}
