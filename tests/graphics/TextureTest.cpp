// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures to textures: which file is read and how, what a bad file gives,
// and that the rows reach OpenGL upright and unskewed.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BmpReader.h"
#include "GlTestContext.h"
#include "TempGameFolder.h"
#include "TestImages.h"
#include "Texture.h"

namespace {

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!GlTestContext::Ensure())
            GTEST_SKIP() << "no X display";
        GlTestContext::Reset();
    }

    // The next texture name OpenGL hands out, kept so that it is not reused.
    GLuint NextName()
    {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name); // a bound name exists, so it is never handed out again
        glBindTexture(GL_TEXTURE_2D, 0);
        return name;
    }

    // The RGB bytes of level 0 of a texture, rows bottom first.
    std::vector<unsigned char> TextureRows(GLuint texture, int width, int height)
    {
        std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return rgb;
    }

    TempGameFolder folder;
};

// Stripes of 16 rows, each row band its own grey, so every row's place can
// be told after lossy compression.
TestImage Stripes(int width, int bands)
{
    TestImage image(width, bands * 16);
    for (int band = 0; band < bands; ++band)
        image.Fill(0, band * 16, width, 16, static_cast<unsigned char>(band * 255 / (bands - 1)),
                   static_cast<unsigned char>(band * 255 / (bands - 1)), static_cast<unsigned char>(band * 255 / (bands - 1)));
    return image;
}

} // namespace

TEST_F(TextureTest, JpegRowsAreStoredBottomUpWhateverTheSubsampling)
{
    for (Chroma chroma : {Chroma::Full444, Chroma::Half420}) {
        SCOPED_TRACE(chroma == Chroma::Full444 ? "4:4:4" : "4:2:0");
        TestImage image = Stripes(32, 8);
        // A red top row and a blue bottom row mark the ends.
        image.Fill(0, 0, 32, 16, 255, 0, 0);
        image.Fill(0, 7 * 16, 32, 16, 0, 0, 255);
        folder.Write("textures/Stripes.jpg", EncodeJpeg(image, chroma));

        cPicture* picture = ReadJpeg("./textures/Stripes.jpg");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width, 32);
        EXPECT_EQ(picture->height, 128);
        EXPECT_EQ(picture->rowLength, 96);
        for (int row = 0; row < 128; ++row) {
            // Memory row k holds the picture's row 127 - k; compare the middle
            // of the row (away from the band edges, where compression blurs).
            if (row % 16 == 0 || row % 16 == 15)
                continue;
            const unsigned char* got = picture->pixels + row * 96 + 16 * 3;
            const unsigned char* want = image.At(16, 127 - row);
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(got[c], want[c], 12) << "memory row " << row << " channel " << c;
        }
        delete picture;
    }
}

TEST_F(TextureTest, GreyJpegComesOutAsRgb)
{
    TestImage image = Stripes(16, 2);
    folder.Write("textures/Grey.jpg", EncodeJpeg(image, Chroma::Full444, true));
    cPicture* picture = ReadJpeg("./textures/Grey.jpg");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->rowLength, 48);
    EXPECT_NEAR(picture->pixels[0], 255, 3); // bottom row: the last (white) band
    EXPECT_EQ(picture->pixels[0], picture->pixels[1]);
    delete picture;
}

TEST_F(TextureTest, BadJpegGivesNoTextureAndTheProcessGoesOn)
{
    std::string good = EncodeJpeg(Stripes(16, 4));
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string scrambled = good;
    for (std::size_t i = 2; i < 200 && i < scrambled.size(); ++i)
        scrambled[i] = static_cast<char>(0xA5 ^ i);
    const Case cases[] = {
        {"empty file", ""},
        {"not a JPEG", "This is a text file, not a picture."},
        {"only the start marker", good.substr(0, 2)},
        {"header cut short", good.substr(0, 40)},
        {"scrambled header", scrambled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("textures/Bad.jpg", c.bytes);
        EXPECT_EQ(ReadJpeg("./textures/Bad.jpg"), nullptr);
        GLuint before = NextName();
        EXPECT_EQ(LoadTexture("textures/Bad.jpg", false, false), -1);
        EXPECT_EQ(LoadTexture("textures/Bad.jpg", true, true), -1);
        EXPECT_EQ(NextName(), before + 1) << "a texture name was made";
    }
    // A file cut inside its picture data is only slightly damaged: libjpeg
    // warns, fills in the rest, and the picture is still used.
    folder.Write("textures/Cut.jpg", good.substr(0, good.size() - 40));
    int texture = LoadTexture("textures/Cut.jpg", false, false);
    EXPECT_NE(texture, -1);
    EXPECT_TRUE(glIsTexture(static_cast<GLuint>(texture)));
}

TEST_F(TextureTest, NamesAreFoundWithoutRegardToCaseAndTheRouteFollowsTheName)
{
    TestImage image(4, 4);
    image.Fill(0, 0, 4, 4, 200, 100, 50);
    std::string jpeg = EncodeJpeg(image);
    folder.Write("textures/Font.jpg", jpeg);
    folder.Write("textures/Photo.jpeg", jpeg); // ".jpeg" holds no ".JPG": read as a bitmap
    // A bitmap named .jpeg loads through the bitmap route.
    std::string bmp = "BM";
    auto put32 = [&](std::uint32_t v) { for (int k = 0; k < 4; ++k) bmp += static_cast<char>((v >> (8 * k)) & 0xFF); };
    auto put16 = [&](std::uint32_t v) { for (int k = 0; k < 2; ++k) bmp += static_cast<char>((v >> (8 * k)) & 0xFF); };
    put32(14 + 40 + 4); put32(0); put32(54);
    put32(40); put32(1); put32(1); put16(1); put16(24); put32(0); put32(4); put32(0); put32(0); put32(0); put32(0);
    bmp += std::string("\x10\x20\x30\x00", 4); // B, G, R and padding
    folder.Write("textures/Tile.jpeg", bmp);

    GLuint before = NextName();
    struct Case {
        const char* name;
        bool loads;
    };
    const Case cases[] = {
        {"textures/Font.jpg", true},  {"TEXTURES/FONT.JPG", true}, {"textures/font.Jpg", true},
        {"textures/Photo.jpeg", false}, {"textures/Tile.jpeg", true}, {"textures/Missing.jpg", false},
        {"textures", false},          {"", false},
    };
    GLuint expectedNext = before + 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int texture = LoadTexture(c.name, false, false);
        if (c.loads) {
            ASSERT_NE(texture, -1);
            EXPECT_EQ(static_cast<GLuint>(texture), expectedNext++);
            GLint bound = 0;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            EXPECT_EQ(bound, texture) << "the new texture is left bound";
        } else {
            EXPECT_EQ(texture, -1);
        }
    }
    EXPECT_EQ(NextName(), expectedNext) << "a failed load made a texture name";

    int tile = LoadTexture("textures/tile.JPEG", false, false);
    ASSERT_NE(tile, -1);
    auto rgb = TextureRows(static_cast<GLuint>(tile), 1, 1);
    EXPECT_EQ(rgb, (std::vector<unsigned char>{0x30, 0x20, 0x10}));
}

TEST_F(TextureTest, EveryWidthUploadsUnskewed)
{
    for (int width : {1, 3, 5, 6, 7, 13}) {
        SCOPED_TRACE(width);
        // A diagonal of white on black: any row shift moves it.
        TestImage image(width, 8);
        for (int row = 0; row < 8; ++row)
            image.Fill(row % width, row, 1, 1, 255, 255, 255);
        folder.Write("textures/Odd.jpg", EncodeJpeg(image));
        cPicture* picture = ReadJpeg("./textures/Odd.jpg");
        ASSERT_NE(picture, nullptr);
        std::vector<unsigned char> decoded(picture->pixels, picture->pixels + picture->rowLength * picture->height);
        delete picture;

        GLint alignment = 0;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        int texture = LoadTexture("textures/Odd.jpg", false, false);
        ASSERT_NE(texture, -1);
        EXPECT_EQ(TextureRows(static_cast<GLuint>(texture), width, 8), decoded);
        GLint after = 0;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &after);
        EXPECT_EQ(after, alignment) << "the unpack alignment is given back";
    }
}

TEST_F(TextureTest, FlagsChooseFilteringAndWrapping)
{
    TestImage image(8, 8);
    folder.Write("textures/Flat.jpg", EncodeJpeg(image));
    struct Case {
        bool mipmap, clamp;
        GLint minFilter, wrap;
    };
    const Case cases[] = {
        {false, false, GL_LINEAR, GL_REPEAT},
        {true, false, GL_LINEAR_MIPMAP_NEAREST, GL_REPEAT},
        {false, true, GL_LINEAR, GL_CLAMP_TO_EDGE},
        {true, true, GL_LINEAR_MIPMAP_NEAREST, GL_CLAMP_TO_EDGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mipmap " << c.mipmap << " clamp " << c.clamp);
        int texture = LoadTexture("textures/Flat.jpg", c.mipmap, c.clamp);
        ASSERT_NE(texture, -1);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
        EXPECT_EQ(value, GL_LINEAR);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
        EXPECT_EQ(value, c.minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
        EXPECT_EQ(value, c.wrap);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
        EXPECT_EQ(value, c.wrap);
        // With mip-maps the whole chain exists down to 1 x 1.
        GLint smallest = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 3, GL_TEXTURE_WIDTH, &smallest);
        EXPECT_EQ(smallest, c.mipmap ? 1 : 0);
    }
}

TEST_F(TextureTest, QuadListShowsTheWholePictureUprightCentredOnTheOrigin)
{
    // Top half red, bottom half blue.
    TestImage image(16, 16);
    image.Fill(0, 0, 16, 8, 255, 0, 0);
    image.Fill(0, 8, 16, 8, 0, 0, 255);
    folder.Write("textures/Flag.jpg", EncodeJpeg(image));
    int texture = LoadTexture("textures/Flag.jpg", false, true);
    ASSERT_NE(texture, -1);
    GLuint list = MakeQuadList(static_cast<GLuint>(texture), 2.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, 0);

    // One unit is 100 pixels, the origin at the window's centre.
    int w = GlTestContext::Width(), h = GlTestContext::Height();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-w / 200.0, w / 200.0, -h / 200.0, h / 200.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE); // faces +z: survives back-face culling
    glColor3f(1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glCallList(list);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);

    int cx = w / 2, cy = h / 2;
    auto red = GlTestContext::Pixel(cx, cy + 30);
    auto blue = GlTestContext::Pixel(cx, cy - 30);
    EXPECT_GT(red[0], 200); EXPECT_LT(red[2], 50);
    EXPECT_GT(blue[2], 200); EXPECT_LT(blue[0], 50);
    // 2 x 1 units: lit inside x within +-100 px and y within +-50 px, dark outside.
    EXPECT_GT(GlTestContext::Pixel(cx - 95, cy + 45)[0], 200);
    EXPECT_GT(GlTestContext::Pixel(cx + 95, cy - 45)[2], 200);
    for (auto [x, y] : {std::pair{cx - 105, cy}, {cx + 105, cy}, {cx, cy + 55}, {cx, cy - 55}}) {
        auto p = GlTestContext::Pixel(x, y);
        EXPECT_EQ(p[0] + p[1] + p[2], 0) << x << "," << y;
    }
    // The list binds its texture and sets nothing else.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, texture);
    glDeleteLists(list, 1);
}

namespace {

// Every level of a texture: its size and RGB bytes, rows bottom first.
struct Level {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool operator==(const Level&) const = default;
};

std::vector<Level> Levels(GLuint texture)
{
    std::vector<Level> levels;
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int level = 0;; ++level) {
        Level l;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &l.width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &l.height);
        if (l.width == 0 || l.height == 0)
            break;
        l.rgb.resize(static_cast<std::size_t>(l.width) * l.height * 3);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGB, GL_UNSIGNED_BYTE, l.rgb.data());
        levels.push_back(std::move(l));
    }
    return levels;
}

// A picture whose every texel differs from its neighbours, so that each
// level shows how it was averaged.
TestImage Noise(int width, int height)
{
    TestImage image(width, height);
    unsigned seed = 12345;
    for (unsigned char& byte : image.rgb) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<unsigned char>(seed >> 16);
    }
    return image;
}

} // namespace

// A picture read ahead becomes the same texture, every mip level included,
// as one read when loaded; sizes that are not powers of two, a side of 1,
// and pictures without mip-maps too.
TEST_F(TextureTest, APictureReadAheadGivesTheSameTexture)
{
    struct Case {
        int width, height;
        bool mipmap;
    };
    const Case cases[] = {{64, 64, true}, {128, 32, true}, {16, 64, true}, {1, 8, true},  {8, 1, true},
                          {48, 20, true}, {33, 17, false}, {64, 64, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.mipmap ? " mip-mapped" : ""));
        folder.Write("textures/Noise.jpg", EncodeJpeg(Noise(c.width, c.height)));
        const int direct = LoadTexture("textures/Noise.jpg", c.mipmap, false);
        PrefetchTexture("textures/noise.JPG", c.mipmap);
        const int ahead = LoadTexture("textures/Noise.jpg", c.mipmap, false);
        ASSERT_NE(direct, -1);
        ASSERT_NE(ahead, -1);
        const std::vector<Level> expected = Levels(static_cast<GLuint>(direct));
        if (std::has_single_bit(static_cast<unsigned>(c.width)) && std::has_single_bit(static_cast<unsigned>(c.height))) {
            EXPECT_EQ(expected.size(), c.mipmap ? std::bit_width(static_cast<unsigned>(std::max(c.width, c.height))) : 1u);
        }
        EXPECT_TRUE(Levels(static_cast<GLuint>(ahead)) == expected);
        GLint minFilter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        EXPECT_EQ(minFilter, c.mipmap ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
        GLuint names[2] = {static_cast<GLuint>(direct), static_cast<GLuint>(ahead)};
        glDeleteTextures(2, names);
    }
}

// A read ahead serves the next load of its name, with or without mip-maps,
// and a file gone by the time of the load gives no texture, as without
// reading ahead.
TEST_F(TextureTest, AReadAheadServesTheNextLoadOfItsName)
{
    folder.Write("textures/Noise.jpg", EncodeJpeg(Noise(32, 32)));
    PrefetchTexture("textures/Noise.jpg", false);
    const int mipmapped = LoadTexture("textures/Noise.jpg", true, false);
    ASSERT_NE(mipmapped, -1);
    EXPECT_EQ(Levels(static_cast<GLuint>(mipmapped)).size(), 6u);
    PrefetchTexture("textures/Noise.jpg", true);
    const int plain = LoadTexture("textures/Noise.jpg", false, false);
    ASSERT_NE(plain, -1);
    EXPECT_EQ(Levels(static_cast<GLuint>(plain)).size(), 1u);

    PrefetchTexture("textures/Noise.jpg", false);
    std::remove((folder.Path() + "/textures/Noise.jpg").c_str());
    EXPECT_EQ(LoadTexture("textures/Noise.jpg", false, false), -1);
    PrefetchTexture("textures/Missing.jpg", false);
    EXPECT_EQ(LoadTexture("textures/Missing.jpg", false, false), -1);
}
