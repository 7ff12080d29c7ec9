// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces stand out on every board the random choice of pictures can
// draw: with the game's own pictures, a frame shows the crate beside a wall
// and the ball on the floor beside another, for every picture of each kind,
// and the mean colours of what the frame shows of each are compared in
// CIELAB (the space where a distance is what the eye sees).
//
// The margins, for colours seen at a glance from the playing distance:
// - a piece against a wall or a floor: a colour difference (Delta E) of at
//   least 30, and at least 10 of it in lightness or 20 in hue and chroma
//   (Delta C·H); 30 is far above the few units the eye tells apart side by
//   side, about the difference between a red and an orange;
// - a wall against a floor: the wall lighter by at least 15 of lightness
//   (about twice the light at these dark tones), so that the blocks read as
//   raised over the board even where both are grey.
#include <GL/gl.h>
#include <GL/glu.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "GlTestContext.h"

namespace {

std::string ReadDistFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

using Colour = std::array<double, 3>; // 0-255 sRGB, or L a b

Colour ToLab(const Colour& rgb)
{
    double linear[3];
    for (int i = 0; i < 3; ++i) {
        const double c = rgb[i] / 255.0;
        linear[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    const double x = (0.4124 * linear[0] + 0.3576 * linear[1] + 0.1805 * linear[2]) / 0.95047;
    const double y = 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
    const double z = (0.0193 * linear[0] + 0.1192 * linear[1] + 0.9505 * linear[2]) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

struct Margin {
    double e, lightness, hue; // Delta E, |Delta L|, Delta C·H
    bool firstLighter;
};

Margin Between(const Colour& first, const Colour& second)
{
    const Colour a = ToLab(first), b = ToLab(second);
    const double dl = a[0] - b[0], da = a[1] - b[1], db = a[2] - b[2];
    const double e = std::sqrt(dl * dl + da * da + db * db);
    return {e, std::fabs(dl), std::sqrt(std::max(0.0, e * e - dl * dl)), dl > 0};
}

// The frame, read once, and the mean colour of world points on it.
class FrameColours {
public:
    explicit FrameColours(const cCamera& camera) : camera(camera)
    {
        w = GlTestContext::Width(), h = GlTestContext::Height();
        pixels = GlTestContext::ReadPixels(0, 0, w, h);
    }
    void Add(double x, double y, double z, Colour& sum, int& n) const
    {
        const auto p = OnScreen(camera, x, y, z);
        if (p[0] < 0 || p[1] < 0 || p[0] >= w || p[1] >= h)
            return;
        const unsigned char* c = &pixels[3 * (p[1] * w + p[0])];
        for (int i = 0; i < 3; ++i)
            sum[i] += c[i];
        ++n;
    }
    // The top (at height top) and the near side of the cell at (col, row).
    Colour Block(int col, int row, double top) const
    {
        Colour sum{0, 0, 0};
        int n = 0;
        for (double u = 0.15; u < 0.9; u += 0.1)
            for (double v = 0.15; v < 0.9; v += 0.1) {
                Add(col + u, top, row + v, sum, n);
                if (camera.mode != 7)
                    Add(col + u, top * v, row + 1.0, sum, n);
            }
        return Mean(sum, n);
    }
    // The ball's face towards the camera, within 0.35 of its middle.
    Colour Ball(int col, int row) const
    {
        Colour sum{0, 0, 0};
        int n = 0;
        const auto centre = OnScreen(camera, col + 0.5, 0.5, row + 0.5);
        const auto side = OnScreen(camera, col + 0.85, 0.5, row + 0.5);
        const int r = std::abs(side[0] - centre[0]);
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (dx * dx + dy * dy <= r * r) {
                    const unsigned char* c = &pixels[3 * ((centre[1] + dy) * w + centre[0] + dx)];
                    for (int i = 0; i < 3; ++i)
                        sum[i] += c[i];
                    ++n;
                }
        return Mean(sum, n);
    }
    // A whole repeat of the floor's picture: 4 x 4 tiles from (col, row).
    Colour Floor(int col, int row) const
    {
        Colour sum{0, 0, 0};
        int n = 0;
        for (double u = 0.05; u < 4.0; u += 0.1)
            for (double v = 0.05; v < 4.0; v += 0.1)
                Add(col + u, 0.0, row + v, sum, n);
        return Mean(sum, n);
    }

private:
    static Colour Mean(Colour sum, int n)
    {
        for (double& c : sum)
            c /= std::max(n, 1);
        return sum;
    }
    const cCamera& camera;
    int w = 0, h = 0;
    std::vector<unsigned char> pixels;
};

struct Case {
    const char* kind;
    int first, second; // picture numbers
    Margin margin;
    int camera;
};

} // namespace

TEST_F(GameTest, EveryPieceStandsApartFromEveryWallAndFloorAndEveryWallFromEveryFloor)
{
    const std::string textures = CALBRA_DIST_DIR "/textures/";
    for (const char* name : {"Smoke.jpg", "lightmap.jpg", "Envroll.jpg", "Brick.jpg", "Ring.jpg", "left.jpg",
                             "right.jpg", "down.jpg", "front.jpg"})
        folder.Write(std::string("textures/") + name, ReadDistFile(textures + name));
    // The crate between two walls, the ball beside a wall, all on the floor;
    // a flame far in the corner keeps the level going.
    WriteSet("Look", {BoardText({"F...............", "................", "................", "................",
                                 "................", "......WCW.BW....", "................", "................",
                                 "................", "................", "................", "................"})});
    // Every wall with every floor; the crate and the ball drawn with them
    // run through all their pictures for each wall and for each floor.
    std::vector<Case> cases;
    for (int wall = 0; wall < 8; ++wall)
        for (int floor = 0; floor < 6; ++floor) {
            const int crate = (wall + floor) % 4, ball = (3 * wall + floor) % 4;
            const auto copy = [&](const char* stem, int count, int n) {
                const std::string bytes = ReadDistFile(textures + stem + std::to_string(n) + ".jpg");
                ASSERT_FALSE(bytes.empty()) << stem << n;
                for (int k = 0; k < count; ++k)
                    folder.Write("textures/" + std::string(stem) + std::to_string(k) + ".jpg", bytes);
            };
            copy("Wall", 8, wall);
            copy("Floor", 6, floor);
            copy("Cube", 4, crate);
            copy("Ball", 4, ball);
            auto game = Start("Look");
            for (int mode : {4, 7}) {
                game->Keyboard(static_cast<unsigned char>('0' + mode), 0, 0);
                GameTest::Frame(*game, 2000);
                const FrameColours frame(game->camera);
                const Colour wallColour = frame.Block(8, 5, 0.5), crateColour = frame.Block(7, 5, 1.0),
                             ballColour = frame.Ball(10, 5), floorColour = frame.Floor(2, 7);
                // CALBRA_CONTRAST_COLOURS=1 prints the colours measured, for tuning the recipes.
                if (std::getenv("CALBRA_CONTRAST_COLOURS")) {
                    const auto show = [&](const char* what, int n, const Colour& c) {
                        const Colour lab = ToLab(c);
                        std::printf("colour cam%d %s%d L %.0f a %.0f b %.0f\n", mode, what, n, lab[0], lab[1], lab[2]);
                    };
                    show("wall", wall, wallColour), show("floor", floor, floorColour);
                    show("crate", crate, crateColour), show("ball", ball, ballColour);
                }
                cases.push_back({"crate-wall", crate, wall, Between(crateColour, wallColour), mode});
                cases.push_back({"crate-floor", crate, floor, Between(crateColour, floorColour), mode});
                cases.push_back({"ball-wall", ball, wall, Between(ballColour, frame.Block(11, 5, 0.5)), mode});
                cases.push_back({"ball-floor", ball, floor, Between(ballColour, floorColour), mode});
                cases.push_back({"wall-floor", wall, floor, Between(wallColour, floorColour), mode});
            }
        }

    std::printf("%-12s %5s %6s %6s %6s %6s\n", "pair", "pics", "camera", "dE", "dL", "dCH");
    for (const Case& c : cases) {
        const bool piece = c.kind[0] != 'w';
        const bool enough = piece ? c.margin.e >= 30.0 && (c.margin.lightness >= 10.0 || c.margin.hue >= 20.0)
                                  : c.margin.firstLighter && c.margin.lightness >= 15.0;
        std::printf("%-12s %2d %2d %6d %6.1f %6.1f %6.1f%s\n", c.kind, c.first, c.second, c.camera, c.margin.e,
                    c.margin.lightness, c.margin.hue, enough ? "" : "  <- too close");
        EXPECT_TRUE(enough) << c.kind << " " << c.first << " " << c.second << " camera " << c.camera << ": dE "
                            << c.margin.e << " dL " << c.margin.lightness << " dCH " << c.margin.hue;
    }
}
