// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures in the game's textures folder, as the game will load them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Jpeg.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb; // row 0 at the top
    int At(int x, int y, int c) const { return rgb[(size_t(y) * width + x) * 3 + c]; }
    int Brightest(int x, int y) const { return std::max({At(x, y, 0), At(x, y, 1), At(x, y, 2)}); }
};

std::string PathOf(const std::string& name) { return std::string(CALBRA_TEXTURES_DIR) + "/" + name; }

Picture Load(const std::string& name) {
    Picture p;
    EXPECT_TRUE(pictures::ReadJpeg(PathOf(name), p.width, p.height, p.rgb)) << name << " does not decode";
    return p;
}

bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

struct Expected {
    const char* name;
    int width, height;
};

// Every picture the game loads, with its size. The sizes are powers of two:
// many are loaded without mip-maps, which OpenGL 1.1 takes only so.
const Expected kPictures[] = {
    {"Font.jpg", 1024, 1024},
    {"Quorin.jpg", 1024, 512}, {"Presente.jpg", 1024, 512}, {"Calbra.jpg", 1024, 512},
    {"Partie.jpg", 1024, 512}, {"Options.jpg", 1024, 512}, {"Aide.jpg", 1024, 512}, {"Quitter.jpg", 1024, 512},
    {"Mousse.jpg", 1024, 1024},
    {"ChoixPartie.jpg", 1024, 512}, {"LeftArrow.jpg", 256, 128}, {"RightArrow.jpg", 256, 128}, {"Niveau.jpg", 512, 256},
    {"Texte.jpg", 1024, 1024},
    {"F\xC3\xA9licitations.jpg", 1024, 512},
    {"Floor0.jpg", 512, 512}, {"Floor1.jpg", 512, 512}, {"Floor2.jpg", 512, 512},
    {"Floor3.jpg", 512, 512}, {"Floor4.jpg", 512, 512}, {"Floor5.jpg", 512, 512},
    {"Wall0.jpg", 512, 512}, {"Wall1.jpg", 512, 512}, {"Wall2.jpg", 512, 512}, {"Wall3.jpg", 512, 512},
    {"Wall4.jpg", 512, 512}, {"Wall5.jpg", 512, 512}, {"Wall6.jpg", 512, 512}, {"Wall7.jpg", 512, 512},
    {"Ball0.jpg", 512, 256}, {"Ball1.jpg", 512, 256}, {"Ball2.jpg", 512, 256}, {"Ball3.jpg", 512, 256},
    {"Cube0.jpg", 512, 512}, {"Cube1.jpg", 512, 512}, {"Cube2.jpg", 512, 512}, {"Cube3.jpg", 512, 512},
    {"Brick.jpg", 512, 512}, {"Smoke.jpg", 256, 256}, {"lightmap.jpg", 256, 256}, {"Envroll.jpg", 256, 256},
    {"left.jpg", 1024, 1024}, {"right.jpg", 1024, 1024}, {"down.jpg", 1024, 1024}, {"front.jpg", 1024, 1024},
    {"Particle.jpg", 128, 128}, {"Spark.jpg", 128, 128}, {"Flame.jpg", 128, 128}, {"Ring.jpg", 128, 128},
};

TEST(Pictures, EveryPictureTheGameLoadsDecodesAtItsSize) {
    for (const Expected& e : kPictures) {
        SCOPED_TRACE(e.name);
        Picture p = Load(e.name);
        EXPECT_EQ(p.width, e.width);
        EXPECT_EQ(p.height, e.height);
        EXPECT_TRUE(PowerOfTwo(p.width) && PowerOfTwo(p.height));
        // Not a blank: a real picture has both dark and bright parts.
        int lo = 255, hi = 0;
        for (unsigned char v : p.rgb) {
            lo = std::min(lo, int(v));
            hi = std::max(hi, int(v));
        }
        EXPECT_GT(hi - lo, 100);
    }
}

// The pictures with words, painted again in French from data/locale/fr.po:
// the same size as the English, other words ("Options" reads the same in
// both languages).
TEST(Pictures, PicturesWithWordsComeInFrenchTooWithOtherWords) {
    for (const char* name : {"Partie.jpg", "Aide.jpg", "Quitter.jpg", "Presente.jpg", "ChoixPartie.jpg",
                             "Niveau.jpg", "Texte.jpg", "F\xC3\xA9licitations.jpg", "Options.jpg"}) {
        SCOPED_TRACE(name);
        Picture english = Load(name), french = Load(std::string("fr/") + name);
        ASSERT_EQ(french.width, english.width);
        ASSERT_EQ(french.height, english.height);
        long changed = 0;
        for (size_t i = 0; i < english.rgb.size(); ++i)
            changed += std::abs(int(english.rgb[i]) - int(french.rgb[i])) > 48;
        if (std::string(name) == "Options.jpg")
            EXPECT_EQ(changed, 0);
        else
            EXPECT_GT(changed, 300) << "the French picture shows the English words";
    }
}

// The level chooser's heading is drawn opaque on its dark-blue panel
// (0.07 0.1 0.22): round its words, in both languages, it is that colour,
// with no box of its own.
TEST(Pictures, TheLevelHeadingStandsOnTheChoosersPanelColour) {
    const int panel[3] = {18, 26, 56};
    for (const char* name : {"Niveau.jpg", "fr/Niveau.jpg"}) {
        SCOPED_TRACE(name);
        Picture p = Load(name);
        ASSERT_EQ(p.width, 512);
        for (const auto& [x, y] : {std::pair{4, 4}, {507, 4}, {4, 251}, {507, 251}, {256, 8}, {256, 247}})
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(p.At(x, y, c), panel[c], 4) << "at " << x << "," << y << " channel " << c;
    }
}

// ---- The font: 16 x 16 cells, set 0 in rows 0-5, set 1 in rows 8-13 ----

struct Ink {
    int count = 0;
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

Ink CellInk(const Picture& font, int cell, int threshold = 100) {
    int size = font.width / 16;
    int cx = (cell % 16) * size, cy = (cell / 16) * size;
    Ink ink;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (font.Brightest(cx + x, cy + y) > threshold) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

// The glyphs of a set that hold ink: ASCII 33-126 (glyphs 1-94) and the
// French letters of rows 6 and 7 (glyphs 96-127).
std::vector<int> InkedGlyphs() {
    std::vector<int> glyphs;
    for (int g = 1; g < 128; ++g)
        if (g != 95) glyphs.push_back(g);
    return glyphs;
}

TEST(FontPicture, CharacterCellsHoldGlyphsWhereTheFontLooksForThem) {
    Picture font = Load("Font.jpg");
    ASSERT_EQ(font.width, 1024);
    for (int set = 0; set < 2; ++set) {
        for (int g : InkedGlyphs()) {
            SCOPED_TRACE("set " + std::to_string(set) + " glyph " + std::to_string(g));
            EXPECT_GT(CellInk(font, set * 128 + g).count, 10);
        }
        // The space and the unused code 127 are blank.
        EXPECT_EQ(CellInk(font, set * 128 + 0, 40).count, 0);
        EXPECT_EQ(CellInk(font, set * 128 + 95, 40).count, 0);
    }
}

TEST(FontPicture, GlyphsSitInTheirAdvanceAndStayClearOfTheCellEdges) {
    // Each glyph is drawn as a whole cell followed by an advance of 5/8 cell
    // with its line centred on the cell: the ink must be centred in the left
    // 5/8 and keep off the edges, or mip-maps bleed into the neighbours.
    Picture font = Load("Font.jpg");
    int size = font.width / 16;
    float advance = size * 0.625f;
    for (int set = 0; set < 2; ++set)
        for (int g : InkedGlyphs()) {
            SCOPED_TRACE("set " + std::to_string(set) + " glyph " + std::to_string(g));
            Ink ink = CellInk(font, set * 128 + g, 40);
            EXPECT_GE(ink.left, 2);
            EXPECT_GE(ink.top, 2);
            EXPECT_LE(ink.right, size - 3);
            EXPECT_LE(ink.bottom, size - 3);
            Ink core = CellInk(font, set * 128 + g);
            float centre = (core.left + core.right + 1) / 2.f;
            EXPECT_NEAR(centre, advance / 2, size * 0.06f);
        }
    // Capitals stand on one baseline about the cell's middle.
    for (int set = 0; set < 2; ++set) {
        Ink h = CellInk(font, set * 128 + 'H' - 32), e = CellInk(font, set * 128 + 'E' - 32);
        EXPECT_NEAR(h.bottom, e.bottom, 1);
        EXPECT_NEAR((h.top + h.bottom) / 2.f, size / 2.f, size * 0.12f);
    }
}

TEST(FontPicture, TheTwoGlyphSetsLookDifferent) {
    Picture font = Load("Font.jpg");
    int size = font.width / 16;
    long diff = 0, total = 0;
    for (int k = 'A'; k <= 'Z'; ++k) {
        int c0 = k - 32, c1 = 128 + k - 32;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                int a = font.At((c0 % 16) * size + x, (c0 / 16) * size + y, 0);
                int b = font.At((c1 % 16) * size + x, (c1 / 16) * size + y, 0);
                diff += std::abs(a - b);
                total += std::max(a, b);
            }
    }
    EXPECT_GT(double(diff) / double(total), 0.35);
}

// ---- Pictures that repeat across the board or round the ball ----

// Differences between neighbouring columns (or rows): across the seam where
// the picture meets its own repeat, and the largest one inside the picture.
void SeamAndInside(const Picture& p, bool acrossColumns, double& seam, double& inside) {
    int n = acrossColumns ? p.width : p.height, m = acrossColumns ? p.height : p.width;
    auto px = [&](int i, int j, int c) { return acrossColumns ? p.At(i, j, c) : p.At(j, i, c); };
    auto step = [&](int a, int b) {
        double d = 0;
        for (int j = 0; j < m; ++j)
            for (int c = 0; c < 3; ++c) d += std::abs(px(a, j, c) - px(b, j, c));
        return d / (double(m) * 3);
    };
    seam = step(n - 1, 0);
    inside = 0;
    for (int i = 1; i < n; ++i) inside = std::max(inside, step(i - 1, i));
}

TEST(Pictures, RepeatedPicturesMeetTheirRepeatWithoutASeam) {
    struct Case {
        const char* name;
        bool rows; // repeats down the picture too, not only across
    };
    const Case cases[] = {
        {"Floor0.jpg", true}, {"Floor1.jpg", true}, {"Floor2.jpg", true}, {"Floor3.jpg", true},
        {"Floor4.jpg", true}, {"Floor5.jpg", true}, {"Wall0.jpg", true}, {"Wall1.jpg", true},
        {"Wall2.jpg", true}, {"Wall3.jpg", true}, {"Wall4.jpg", true}, {"Wall5.jpg", true},
        {"Wall6.jpg", true}, {"Wall7.jpg", true},
        // Round the ball; along the slab.
        {"Ball0.jpg", false}, {"Ball1.jpg", false}, {"Ball2.jpg", false}, {"Ball3.jpg", false},
        {"Brick.jpg", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture p = Load(c.name);
        for (bool columns : {true, false}) {
            if (!columns && !c.rows) continue;
            double seam, inside;
            SeamAndInside(p, columns, seam, inside);
            EXPECT_LE(seam, inside * 1.1 + 2) << (columns ? "left and right edges" : "top and bottom edges");
        }
    }
}

double Spread(const Picture& p, int line, bool column) {
    int n = column ? p.height : p.width;
    double s = 0, s2 = 0;
    for (int i = 0; i < n; ++i) {
        int x = column ? line : i, y = column ? i : line;
        double v = (p.At(x, y, 0) + p.At(x, y, 1) + p.At(x, y, 2)) / 3.0;
        s += v;
        s2 += v * v;
    }
    double mean = s / n;
    return std::sqrt(std::max(0.0, s2 / n - mean * mean));
}

TEST(Pictures, FloorTilesMatchTheBoardTiles) {
    // The floor repeats every four board tiles and holds four tiles across
    // and down: a line along a tile joint runs through joints only (even),
    // a line through the tiles' middles crosses tiles and joints (uneven).
    for (const char* name : {"Floor0.jpg", "Floor1.jpg", "Floor2.jpg", "Floor3.jpg", "Floor4.jpg", "Floor5.jpg"}) {
        SCOPED_TRACE(name);
        Picture p = Load(name);
        int tile = p.width / 4;
        for (bool column : {true, false})
            for (int k = 0; k < 4; ++k)
                EXPECT_LT(Spread(p, k * tile, column), 0.6 * Spread(p, k * tile + tile / 2, column));
    }
}

double MeanLuminance(const Picture& p) {
    double sum = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            sum += 0.299 * p.At(x, y, 0) + 0.587 * p.At(x, y, 1) + 0.114 * p.At(x, y, 2);
    return sum / (double(p.width) * p.height);
}

// Flames add their light to the floor, so the floor must stay dark enough
// for the sum to read as fire; wall tops must stand clearly above the floor
// they are drawn with (any wall with any floor: the level draws both at
// random). The playing screen's tests measure the flames themselves.
TEST(Pictures, FloorsAreDarkAndEveryWallIsClearlyLighterThanEveryFloor) {
    constexpr double kDarkestWallOverFloor = 25; // of 255: a tenth of the range
    constexpr double kBrightestFloor = 80;
    for (int f = 0; f < 6; ++f) {
        const std::string floorName = "Floor" + std::to_string(f) + ".jpg";
        const double floor = MeanLuminance(Load(floorName));
        EXPECT_LE(floor, kBrightestFloor) << floorName;
        for (int w = 0; w < 8; ++w) {
            const std::string wallName = "Wall" + std::to_string(w) + ".jpg";
            EXPECT_GE(MeanLuminance(Load(wallName)) - floor, kDarkestWallOverFloor) << wallName << " on " << floorName;
        }
    }
}

// ---- Pictures drawn by adding light: black means nothing ----

TEST(Pictures, AddedPicturesFadeToBlackAtTheirBorders) {
    for (const char* name : {"Particle.jpg", "Spark.jpg", "Flame.jpg", "Ring.jpg", "Smoke.jpg", "lightmap.jpg",
                             "Quorin.jpg", "Presente.jpg", "Calbra.jpg"}) {
        SCOPED_TRACE(name);
        Picture p = Load(name);
        int worst = 0;
        for (int x = 0; x < p.width; ++x) worst = std::max({worst, p.Brightest(x, 0), p.Brightest(x, p.height - 1)});
        for (int y = 0; y < p.height; ++y) worst = std::max({worst, p.Brightest(0, y), p.Brightest(p.width - 1, y)});
        EXPECT_LT(worst, 12);
        // And light within.
        int brightest = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) brightest = std::max(brightest, p.Brightest(x, y));
        EXPECT_GT(brightest, 150);
    }
}

// ---- Pictures that must agree with one another on the screen ----

double MeanDifference(const std::vector<int>& a, const std::vector<int>& b) {
    double d = 0;
    for (size_t i = 0; i < a.size(); ++i) d += std::abs(a[i] - b[i]);
    return d / double(a.size());
}

std::vector<int> Column(const Picture& p, int x) {
    std::vector<int> v;
    for (int y = 0; y < p.height; ++y)
        for (int c = 0; c < 3; ++c) v.push_back(p.At(x, y, c));
    return v;
}

TEST(Backdrop, SideFacesMeetTheFarFaceWithoutASeam) {
    // The box's corner at its far left is the far face's right edge and the
    // left face's left edge; at its far right the far face's left edge and
    // the right face's right edge (the game mirrors the pictures so).
    Picture front = Load("front.jpg"), left = Load("left.jpg"), right = Load("right.jpg");
    EXPECT_LT(MeanDifference(Column(front, front.width - 1), Column(left, 0)), 4);
    EXPECT_LT(MeanDifference(Column(front, 0), Column(right, right.width - 1)), 4);
    // Wrongly paired edges do not match: the test can tell.
    EXPECT_GT(MeanDifference(Column(front, 0), Column(left, 0)), 4);
}

TEST(Backdrop, TheBottomFaceMeetsTheFarFace) {
    // The far face's bottom row lies along the bottom face's edge at the far
    // end, which is the bottom face's right column, running the other way.
    Picture front = Load("front.jpg"), down = Load("down.jpg");
    std::vector<int> a, b;
    for (int i = 0; i < front.width; ++i)
        for (int c = 0; c < 3; ++c) {
            a.push_back(front.At(i, front.height - 1, c));
            b.push_back(down.At(down.width - 1, i, c));
        }
    EXPECT_LT(MeanDifference(a, b), 4);
}

TEST(LevelSetChoice, TitleCarriesTheBackgroundBehindIt) {
    // The title (2 x 1 units at y = 1) hides a part of the background (7 x 7
    // units, 1.8 units behind it, camera 4.375 units in front): its edges
    // show that part, so no rectangle shows around the words.
    Picture title = Load("ChoixPartie.jpg"), back = Load("Mousse.jpg");
    const double k = (4.375 + 1.8) / 4.375;
    auto backAt = [&](double wx, double wy, int c) {
        double s = (wx * k + 3.5) / 7, t = (wy * k + 3.5) / 7;
        int x = std::clamp(int(s * back.width), 0, back.width - 1), y = std::clamp(int((1 - t) * back.height), 0, back.height - 1);
        return back.At(x, y, c);
    };
    double d = 0;
    int n = 0;
    for (int i = 4; i < title.width - 4; i += 8)
        for (int j : {3, title.height - 4}) {
            double wx = -1 + 2 * (i + 0.5) / title.width, wy = 1.5 - (j + 0.5) / title.height;
            for (int c = 0; c < 3; ++c, ++n) d += std::abs(title.At(i, j, c) - backAt(wx, wy, c));
        }
    EXPECT_LT(d / n, 6);
}

} // namespace
