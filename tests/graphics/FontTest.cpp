// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmap font: where each glyph quad lands and which cell of the picture
// it shows, read back through OpenGL's feedback mode, and the pixels of a
// printed line.
#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Font.h"
#include "GlTestContext.h"
#include "TempGameFolder.h"
#include "TestImages.h"

namespace {

// One glyph quad as drawn: its left and right x and the cell it shows.
struct Glyph {
    double left, right, bottom, top;
    int cell; // column + 16 x row, from the texture coordinates
};

class FontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!GlTestContext::Ensure())
            GTEST_SKIP() << "no X display";
        GlTestContext::Reset();
    }

    // Prints through feedback mode. A viewport of 2000 x 2000 over the
    // square -10..10 makes window coordinates (x + 10) x 100.
    std::vector<Glyph> Record(const cFont& font, const char* text, unsigned char set, bool centred)
    {
        std::vector<GLfloat> buffer(1 << 16);
        glViewport(0, 0, 2000, 2000);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-10, 10, -10, 10, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
        glRenderMode(GL_FEEDBACK);
        font.Print(text, set, centred);
        GLint count = glRenderMode(GL_RENDER);
        glViewport(0, 0, GlTestContext::Width(), GlTestContext::Height());

        std::vector<Glyph> glyphs;
        // Each vertex: x, y, z, r, g, b, a, s, t, q, r. A quad may come back
        // whole or as two triangles; a glyph is the union of its polygons.
        int verticesInGlyph = 0;
        double sMin = 1e9, tMax = -1e9;
        for (GLint i = 0; i < count;) {
            EXPECT_EQ(buffer[i], GL_POLYGON_TOKEN);
            int n = static_cast<int>(buffer[i + 1]);
            if (verticesInGlyph == 0) {
                glyphs.push_back(Glyph{1e9, -1e9, 1e9, -1e9, 0});
                sMin = 1e9;
                tMax = -1e9;
            }
            Glyph& g = glyphs.back();
            for (int v = 0; v < n; ++v) {
                const GLfloat* p = &buffer[i + 2 + v * 11];
                double x = p[0] / 100.0 - 10.0, y = p[1] / 100.0 - 10.0;
                g.left = std::min(g.left, x);
                g.right = std::max(g.right, x);
                g.bottom = std::min(g.bottom, y);
                g.top = std::max(g.top, y);
                sMin = std::min(sMin, static_cast<double>(p[7]));
                tMax = std::max(tMax, static_cast<double>(p[8]));
            }
            g.cell = static_cast<int>(std::lround(sMin / 0.0625)) + 16 * static_cast<int>(std::lround((1.0 - tMax) / 0.0625));
            verticesInGlyph += n;
            if (n == 4 || verticesInGlyph == 6)
                verticesInGlyph = 0;
            i += 2 + n * 11;
        }
        EXPECT_EQ(verticesInGlyph, 0) << "half a quad";
        return glyphs;
    }

    TempGameFolder folder;
};

} // namespace

TEST_F(FontTest, GlyphsAdvanceByFiveEighthsAndShowTheirCells)
{
    cFont font;
    font.Load("textures/Font.jpg"); // missing: the lists are made all the same
    struct Case {
        const char* text;
        unsigned char set;
        bool centred;
        double firstLeft;
        std::vector<int> cells;
    };
    const Case cases[] = {
        {"AB", 0, false, 0.0, {33, 34}},
        {"AB", 1, false, 0.0, {161, 162}},            // set 1: 128 cells further, picture row 10
        {"Version 1.1", 0, true, -3.4375, {54, 69, 82, 83, 73, 79, 78, 0, 17, 14, 17}},
        {" ~", 1, true, -0.625, {128, 222}},
        // Bytes outside 32-127 advance like a space and show the space's cell.
        {"A\xE9\x01" "B", 0, false, 0.0, {33, 0, 0, 34}},
        {"\x7F\x80\xFF", 1, false, 0.0, {223, 128, 128}},
        // UTF-8: one glyph per character, French letters in rows 6-7 and 14-15;
        // a sequence cut short is a space, and so is a character the font lacks.
        {"\xC3\xA9t\xC3\xA9", 0, true, -0.9375, {100, 84, 100}},
        {"\xC5\x92\xC2\xBB", 1, false, 0.0, {253, 255}},
        {"\xC3" "A\xE2\x86\x90", 0, false, 0.0, {0, 33, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto glyphs = Record(font, c.text, c.set, c.centred);
        ASSERT_EQ(glyphs.size(), c.cells.size());
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            EXPECT_NEAR(glyphs[i].left, c.firstLeft + 0.625 * i, 1e-3) << "glyph " << i;
            EXPECT_NEAR(glyphs[i].right, glyphs[i].left + 1.0, 1e-3);
            EXPECT_NEAR(glyphs[i].bottom, -0.5, 1e-3);
            EXPECT_NEAR(glyphs[i].top, 0.5, 1e-3);
            EXPECT_EQ(glyphs[i].cell, c.cells[i]) << "glyph " << i;
        }
    }
    EXPECT_TRUE(Record(font, "", 0, true).empty());
    EXPECT_TRUE(Record(font, "AB", 2, false).empty()) << "only sets 0 and 1 exist";
}

TEST_F(FontTest, PrintLeavesTheMatrixAsItFoundIt)
{
    cFont font;
    font.Load("textures/Font.jpg");
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1.0f, 2.0f, 3.0f);
    GLfloat before[16], after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    for (const char* text : {"", "Calbra", "centred"}) {
        font.Print(text, 0, text[0] == 'c');
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(before[i], after[i]) << text;
    }
}

TEST_F(FontTest, PrintedTextShowsTheGlyphCellsOfThePicture)
{
    // A 256 x 256 picture whose only lit cells are those of "A" in set 0
    // (cell 33) and "B" in set 1 (cell 162).
    TestImage picture(256, 256);
    picture.Fill(1 * 16 + 4, 2 * 16 + 4, 8, 8, 255, 255, 255);
    picture.Fill(2 * 16 + 4, 10 * 16 + 4, 8, 8, 255, 255, 255);
    folder.Write("textures/Font.jpg", EncodeJpeg(picture));
    cFont font("textures/Font.jpg");
    ASSERT_TRUE(glIsTexture(font.texture.Gl()));

    // One unit is 100 pixels; the origin in the window's lower left part.
    int w = GlTestContext::Width(), h = GlTestContext::Height();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w / 100.0, 0, h / 100.0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1.0f, 1.0f, 0.0f);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor3f(1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    font.Print("BAB", 0, false); // only the A (second glyph) shows
    glTranslatef(0.0f, 2.0f, 0.0f);
    font.Print("BAB", 1, false); // only the two Bs show
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);

    auto lit = [&](double x, double y) {
        auto p = GlTestContext::Pixel(static_cast<int>(x * 100), static_cast<int>(y * 100));
        return p[0] > 128;
    };
    // Each glyph's middle is 0.5 right of its left edge, on the line.
    EXPECT_FALSE(lit(1.5, 1.0));
    EXPECT_TRUE(lit(1.5 + 0.625, 1.0));
    EXPECT_FALSE(lit(1.5 + 1.25, 1.0));
    EXPECT_TRUE(lit(1.5, 3.0));
    EXPECT_FALSE(lit(1.5 + 0.625, 3.0));
    EXPECT_TRUE(lit(1.5 + 1.25, 3.0));
    // The cells' black borders add nothing: beside the lit square stays dark.
    EXPECT_FALSE(lit(1.5 + 0.625, 1.0 + 0.4));
}

TEST_F(FontTest, CutSquaresShowTheSamePixelsAsWholeSquares)
{
    // A 512 x 512 mip-mapped picture (cells of 32 texels) with light in a few
    // places a cut could lose: a block in the middle of "A", single texels
    // at the edges of "B" (whose neighbours' squares overlap it, and whose
    // light a linear read carries across the cell's edge), a wide bar in
    // "~" of set 1 and a dim texel in "C" that coarse levels spread out.
    TestImage picture(512, 512);
    const auto cellAt = [](int cell, int x, int y) { return std::pair{(cell % 16) * 32 + x, (cell / 16) * 32 + y}; };
    const auto lightUp = [&](int cell, int x, int y, int w, int h, unsigned char v) {
        auto [px, py] = cellAt(cell, x, y);
        picture.Fill(px, py, w, h, v, v, v);
    };
    lightUp(33, 10, 8, 12, 16, 255);  // A
    lightUp(34, 0, 0, 1, 1, 255);     // B: top left corner
    lightUp(34, 31, 20, 1, 1, 255);   // B: right edge
    lightUp(35, 20, 5, 1, 1, 120);    // C
    lightUp(222, 2, 14, 28, 3, 255);  // ~ in set 1
    folder.Write("textures/Font.jpg", EncodeJpeg(picture));
    cFont font("textures/Font.jpg", true);
    ASSERT_TRUE(glIsTexture(font.texture.Gl()));

    struct Case {
        const char* name;
        float scale;     // pixels per unit, before any turn
        float turn;      // degrees about the vertical axis, seen in perspective
        bool darkening;  // the darkening blend instead of the additive one
    };
    // From magnified to a few pixels a glyph, where the renderer reads the
    // coarsest levels, and turned away so one line spans several levels.
    const Case cases[] = {
        {"magnified", 90.0f, 0.0f, false}, {"level 0", 31.0f, 0.0f, false}, {"level 1", 15.0f, 0.0f, false},
        {"level 2", 7.0f, 0.0f, false},    {"level 3", 3.5f, 0.0f, false},  {"tiny", 1.2f, 0.0f, false},
        {"turned", 40.0f, 70.0f, false},   {"back", 25.0f, 180.0f, false},  {"darkening", 12.0f, 0.0f, true},
    };
    const int w = GlTestContext::Width(), h = GlTestContext::Height();
    const char* lines[] = {"ABC AB  CBA", "A~ ~B"};
    GLuint query = 0;
    glGenQueries(1, &query);
    GLuint fragments = 0; // those of the last draw
    const auto draw = [&](const Case& c, bool whole) {
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        if (c.turn != 0.0f) {
            glMatrixMode(GL_PROJECTION);
            glFrustum(-0.1 * w / h, 0.1 * w / h, -0.1, 0.1, 0.2, 100.0);
            glMatrixMode(GL_MODELVIEW);
            glTranslatef(0.0f, 0.0f, -480.0f / c.scale);
            glRotatef(c.turn, 0.0f, 1.0f, 0.0f);
        } else {
            glOrtho(0, w / c.scale, 0, h / c.scale, -1, 1);
            glTranslatef(0.37f, 1.13f, 0.0f);
        }
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        if (c.darkening)
            glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glColor3f(1.0f, 0.8f, 0.6f);
        glBeginQuery(GL_SAMPLES_PASSED, query);
        for (unsigned char set = 0; set < 2; ++set) {
            for (const char* line : lines) {
                if (whole) {
                    // The glyph lists: every square whole.
                    font.texture.Bind();
                    glPushMatrix();
                    glTranslatef(-0.3125f * static_cast<float>(std::strlen(line)), 0.0f, 0.0f);
                    glListBase(font.listBase + set * 128 - 32);
                    glCallLists(static_cast<GLsizei>(std::strlen(line)), GL_UNSIGNED_BYTE, line);
                    glPopMatrix();
                } else {
                    font.Print(line, set, true);
                }
                glTranslatef(0.0f, 1.1f, 0.0f);
            }
        }
        glEndQuery(GL_SAMPLES_PASSED);
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &fragments);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glFinish();
        return GlTestContext::ReadPixels(0, 0, w, h);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto whole = draw(c, true);
        const GLuint wholeFragments = fragments;
        const auto cut = draw(c, false);
        // Cut, the squares leave out most of the black around the glyphs.
        if (c.scale >= 15.0f && c.turn == 0.0f) {
            EXPECT_LT(fragments * 2, wholeFragments);
        }
        ASSERT_EQ(whole.size(), cut.size());
        int differing = 0, lit = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            differing += whole[i] != cut[i];
            lit += whole[i] != 128 && whole[i] != 127;
        }
        EXPECT_GT(lit, 0) << "the text shows";
        EXPECT_EQ(differing, 0);
    }
    glDeleteQueries(1, &query);
}

TEST_F(FontTest, AnEmptyFontFreesNothingAndALoadedOneFreesItsOwn)
{
    // Objects of someone else that an empty font must leave alone.
    GLuint otherList = glGenLists(1);
    glNewList(otherList, GL_COMPILE);
    glEndList();
    GLuint otherTexture = 0;
    glGenTextures(1, &otherTexture);
    glBindTexture(GL_TEXTURE_2D, otherTexture);
    {
        cFont empty;
        EXPECT_FALSE(empty.HasPicture());
        EXPECT_EQ(empty.listBase, 0u);
    }
    EXPECT_TRUE(glIsList(otherList));
    EXPECT_TRUE(glIsTexture(otherTexture));

    folder.Write("textures/Font.jpg", EncodeJpeg(TestImage(64, 64)));
    GLuint base = 0, texture = 0;
    {
        cFont font("textures/Font.jpg", true);
        base = font.listBase;
        texture = font.texture.Gl();
        EXPECT_TRUE(glIsList(base));
        EXPECT_TRUE(glIsList(base + 255));
        EXPECT_TRUE(glIsTexture(texture));
    }
    EXPECT_FALSE(glIsList(base));
    EXPECT_FALSE(glIsList(base + 255));
    EXPECT_FALSE(glIsTexture(texture));

    // Without its picture the font's lists still go with it.
    {
        cFont font("textures/Nothing.jpg");
        base = font.listBase;
        EXPECT_FALSE(font.HasPicture());
        EXPECT_EQ(font.texture.Name(), -1);
        EXPECT_TRUE(glIsList(base));
    }
    EXPECT_FALSE(glIsList(base));
    EXPECT_TRUE(glIsList(otherList));
    EXPECT_TRUE(glIsTexture(otherTexture));
}
