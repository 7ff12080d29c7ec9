// SPDX-License-Identifier: GPL-3.0-or-later
// The glows under the burning flames, drawn as colours on a grid: on frozen
// frames of the playing screen, against the glow picture laid as one square
// per flame (what the glows are meant to show), and the state they leave.
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Clock.h"
#include "GameFixture.h"
#include "GlTestContext.h"
#include "GlowField.h"
#include "ParticleSystem.h"
#include "Random.h"
#include "Shell.h"
#include "TestImages.h"
#include "Texture.h"

namespace {

// A soft disc, bright in the middle and dark at the edges, like the game's
// own glow picture.
std::string GlowPicture()
{
    TestImage picture(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const double d = std::hypot((x + 0.5) / 32.0 - 1.0, (y + 0.5) / 32.0 - 1.0);
            const auto v = static_cast<unsigned char>(std::lround(255.0 * std::pow(std::max(0.0, 1.0 - d), 1.5)));
            picture.Fill(x, y, 1, 1, v, v, v);
        }
    return EncodeJpeg(picture);
}

// The glows' light may lie this far from the picture's, block by block: the
// grid draws the picture's smooth blur at half a tile between points, which
// flattens its hot middle a little (a glow a tile away, a glow kept from the
// frame before or one left out lies many times farther).
constexpr double kMostError = 0.25;

} // namespace

class Glows : public GameTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        if (IsSkipped())
            return;
        // A black scene without flame or smoke effects, the overlay's
        // pictures black too: all light on the screen is the glows'.
        folder.Write("Ini/Game.ini", "; no effects\n");
        for (int n = 0; n < 8; ++n)
            for (const char* kind : {"Floor", "Wall", "Ball", "Cube"})
                WritePicture(kind + std::to_string(n) + ".jpg", 0, 0, 0);
        for (const char* name : {"front.jpg", "left.jpg", "right.jpg", "down.jpg", "Brick.jpg", "Smoke.jpg",
                                 "Ring.jpg", "Font.jpg", "Envroll.jpg"})
            WritePicture(name, 0, 0, 0);
        folder.Write("textures/lightmap.jpg", GlowPicture());
        // Flames beside walls (north, south, east and west of them), one on
        // the board's edge, and a row the ball puts out when it rolls right.
        WriteSet("Glow", {BoardText({"B..F..F..F..W...", "................", "..W.....WF......", "..F..FW.........",
                                     "..W.........F...", "F...........W...", "..............C."})});
    }

    // What the glows are meant to show: the glow picture laid over each
    // burning flame's square of two tiles at a tenth of a tile over the
    // floor, with the colour the game draws for it after SRand(seed),
    // added without the depth test, on a black window.
    std::vector<unsigned char> Reference(const cGame& game, unsigned seed) const
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        game.camera.LookAt();
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, game.lightmapTexture.Name());
        SRand(seed);
        glBegin(GL_QUADS);
        for (const cFlameNode* f = game.model.flames; f; f = f->next) {
            const float x = f->col, z = f->row;
            glColor4f(1.0f, RandomRange(0.0f, 1.0f), 0.0f, 0.3f);
            glTexCoord2f(1, 0), glVertex3f(x + 1.5f, 0.1f, z - 0.5f);
            glTexCoord2f(0, 0), glVertex3f(x - 0.5f, 0.1f, z - 0.5f);
            glTexCoord2f(0, 1), glVertex3f(x - 0.5f, 0.1f, z + 1.5f);
            glTexCoord2f(1, 1), glVertex3f(x + 1.5f, 0.1f, z + 1.5f);
        }
        glEnd();
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        return GlTestContext::ReadPixels(0, 0, GlTestContext::Width(), GlTestContext::Height());
    }

    // One frame of the game after SRand(seed), on a window cleared black.
    static std::vector<unsigned char> Drawn(cGame& game, unsigned seed)
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SRand(seed);
        Frame(game, 16);
        return GlTestContext::ReadPixels(0, 0, GlTestContext::Width(), GlTestContext::Height());
    }

    // How far the drawn frame's light lies from the reference's, below the
    // band of the corner text (whose backing has a colour of its own).
    static double Error(std::vector<unsigned char> reference, std::vector<unsigned char> drawn)
    {
        const int w = GlTestContext::Width(), h = GlTestContext::Height();
        const std::size_t band = static_cast<std::size_t>(h - h / 6) * w * 3; // rows from the bottom up
        std::fill(reference.begin() + band, reference.end(), 0);
        std::fill(drawn.begin() + band, drawn.end(), 0);
        return LightError(BlockLight(reference, w, h), BlockLight(drawn, w, h));
    }

    // The red of the pixel where the point lies, in a picture of the window.
    static int RedAt(const cGame& game, const std::vector<unsigned char>& rgb, double x, double y, double z)
    {
        const auto p = OnScreen(game.camera, x, y, z);
        const int w = GlTestContext::Width(), h = GlTestContext::Height();
        if (p[0] < 0 || p[0] >= w || p[1] < 0 || p[1] >= h)
            return -1;
        return rgb[(static_cast<std::size_t>(p[1]) * w + p[0]) * 3];
    }
};

// Each frame shows the glows of the flames burning in it, where they burn,
// as the glow picture laid over them would: a glow kept from the frame
// before, put on the next tile, or hidden by the walls beside its flame
// moves the light to other blocks of the window.
TEST_P(Glows, ShowTheGlowPictureOfEveryFlameBurningInTheFrame)
{
    auto game = StartAfresh("Glow");
    ASSERT_TRUE(game->glowField.Ready());
    game->Keyboard(static_cast<unsigned char>('0' + GetParam()), 0, 0);
    for (int i = 0; i < 5; ++i)
        Frame(*game, 16);
    const auto before = Drawn(*game, 11);
    EXPECT_LT(Error(Reference(*game, 11), before), kMostError);

    // Where walls stand beside a flame, their tops hide part of its glow's
    // square from the eye: the light falls on them. Points of the square
    // near the middle of the flame in column 2, row 3 (walls north and
    // south of it), looked at from the eye, and where the line of sight
    // crosses a wall's top first, that pixel of the wall is lit.
    const float* eye = game->camera.eye;
    int wallPixels = 0;
    for (double dx = -0.4; dx <= 0.41; dx += 0.2)
        for (double dz = -0.4; dz <= 0.41; dz += 0.2) {
            const double px = 2.5 + dx, pz = 3.5 + dz;
            const double t = (eye[1] - 0.5) / (eye[1] - 0.1); // where the sight crosses y = 0.5
            const double qx = eye[0] + t * (px - eye[0]), qz = eye[2] + t * (pz - eye[2]);
            const int column = static_cast<int>(std::floor(qx)), row = static_cast<int>(std::floor(qz));
            if (game->model.GetTile(column, row) != 'W' || std::fabs(qx - column - 0.5) > 0.45 ||
                std::fabs(qz - row - 0.5) > 0.45)
                continue;
            const int red = RedAt(*game, before, qx, 0.5, qz);
            if (red < 0)
                continue;
            ++wallPixels;
            EXPECT_GT(red, 8) << "the wall top at (" << qx << ", " << qz << ") beside the flame is dark";
        }
    RecordProperty("wall pixels checked", wallPixels);

    // The ball rolls right and puts out the three flames of row 0.
    Push(*game, GLUT_KEY_RIGHT);
    int burning = 0;
    for (const cFlameNode* f = game->model.flames; f; f = f->next)
        ++burning;
    ASSERT_EQ(burning, 5);
    const auto after = Drawn(*game, 12);
    EXPECT_LT(Error(Reference(*game, 12), after), kMostError);
    EXPECT_EQ(RedAt(*game, after, 6.5, 0.1, 0.5), 0) << "the glow of a flame put out still shows";
}

INSTANTIATE_TEST_SUITE_P(Cameras, Glows, ::testing::Values(1, 2, 3, 4, 5, 6, 7),
                         [](const auto& info) { return "Camera" + std::to_string(info.param); });

// What is drawn after the glows is drawn as if they had not been: the same
// pixels from the same calls, with the switches, blend and arrays the
// effects had before.
TEST_F(GameTest, GlowsLeaveNoStateToTheNextDraw)
{
    ClockFreeze(kStartClock);
    GlTestContext::Reset();
    SetScreenGlState();
    OnReshape(GlTestContext::Width(), GlTestContext::Height());
    folder.Write("textures/lightmap.jpg", SolidJpeg(16, 16, 255, 255, 255));
    WritePicture("Stripes.jpg", 200, 120, 40);
    cGlowField field;
    ASSERT_TRUE(field.Load("textures/lightmap.jpg"));
    const int picture = LoadTexture("textures/Stripes.jpg", false, false);
    ASSERT_GE(picture, 0);

    // A textured, coloured square added over the middle of the window, as
    // the effects draw after the glows.
    const auto next = [picture] {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(8.0, 9.0, 16.0, 8.0, 0.0, 6.0, 0.0, 1.0, 0.0);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(picture));
        glColor4f(0.5f, 1.0f, 1.0f, 0.8f);
        const cParticleVertex square[4] = {{0, 0, {0.5f, 1, 1, 0.8f}, {4, 0.3f, 4}},
                                           {1, 0, {0.5f, 1, 1, 0.8f}, {12, 0.3f, 4}},
                                           {1, 1, {0.5f, 1, 1, 0.8f}, {12, 0.3f, 9}},
                                           {0, 1, {0.5f, 1, 1, 0.8f}, {4, 0.3f, 9}}};
        DrawParticleVertices(GL_QUADS, square, 4);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0), glVertex3f(6, 0.2f, 2);
        glTexCoord2f(1, 0), glVertex3f(10, 0.2f, 2);
        glTexCoord2f(1, 1), glVertex3f(10, 0.2f, 5);
        glTexCoord2f(0, 1), glVertex3f(6, 0.2f, 5);
        glEnd();
    };
    const auto effectsState = [] {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDepthMask(GL_FALSE);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };
    const int w = GlTestContext::Width(), h = GlTestContext::Height();

    effectsState();
    next();
    const auto alone = GlTestContext::ReadPixels(0, 0, w, h);

    effectsState();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(8.0, 9.0, 16.0, 8.0, 0.0, 6.0, 0.0, 1.0, 0.0);
    for (int col = 3; col < 13; ++col)
        field.Add(col, 4, {1.0f, 0.5f, 0.0f, 0.3f});
    field.Draw();
    EXPECT_NE(GlTestContext::ReadPixels(0, 0, w, h), alone) << "the glows drew nothing";
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    next();
    EXPECT_EQ(GlTestContext::ReadPixels(0, 0, w, h), alone) << "the glows changed what is drawn after them";

    // A second draw with nothing added draws nothing.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    field.Draw();
    const auto empty = GlTestContext::ReadPixels(0, 0, w, h);
    EXPECT_TRUE(std::all_of(empty.begin(), empty.end(), [](unsigned char c) { return c == 0; }))
        << "the glows of the last draw were drawn again";
    glDeleteTextures(1, reinterpret_cast<const GLuint*>(&picture));
}
