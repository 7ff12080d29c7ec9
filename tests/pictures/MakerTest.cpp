// SPDX-License-Identifier: GPL-3.0-or-later
// The picture maker as the build runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Jpeg.h"

namespace fs = std::filesystem;

namespace {

class Maker : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test programs running at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("calbra-pictures-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    // Runs after a failed ASSERT too, so the folder goes either way.
    void TearDown() override { fs::remove_all(dir); }

    // With a translation (a .po file), the maker paints the recipe's words in its language.
    int Run(const std::string& recipe, const fs::path& out, const std::string& translation = "") {
        std::string command = std::string("\"") + CALBRA_PICTURE_MAKER + "\" --fonts \"" + CALBRA_PICTURE_FONTS + "\" " +
                              (translation.empty() ? "" : "--translation \"" + translation + "\" ") + "\"" + recipe +
                              "\" \"" + out.string() + "\" 2>/dev/null";
        return std::system(command.c_str());
    }

    std::string Recipe(const std::string& name) { return std::string(CALBRA_PICTURE_RECIPES) + "/" + name; }

    // A file that cannot be opened gives an empty string, not an error.
    static std::string Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    fs::path dir;
};

TEST_F(Maker, SameRecipeGivesTheSameBytes) {
    for (const char* recipe : {"Font.pic", "Wall5.pic", "Ball3.pic"}) {
        SCOPED_TRACE(recipe);
        fs::path a = dir / "a.jpg", b = dir / "b.jpg";
        ASSERT_EQ(Run(Recipe(recipe), a), 0);
        ASSERT_EQ(Run(Recipe(recipe), b), 0);
        std::string first = Bytes(a);
        // Two empty or missing files would compare equal, so the size is checked first.
        EXPECT_GT(first.size(), 1000u);
        EXPECT_EQ(first, Bytes(b));
    }
}

TEST_F(Maker, BadRecipesFailAndLeaveNoPicture) {
    const char* bad[] = {
        "painter = no-such-painter\n",
        "painter = floor\nstyle = marble\nsize = 512\n",
        "painter = floor\nstyle = velvet\n",
        "painter = particle\nsize = 128 128\ncore = bright\n",
        "painter = particle\nthis line has no equals sign\n",
        "painter = font\nset0.font = NoSuchFont\n",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        fs::path recipe = dir / "bad.pic", out = dir / "out.jpg";
        // The temporary stream closes at the end of this statement, so the recipe is complete on
        // disk before the maker reads it.
        std::ofstream(recipe) << text;
        EXPECT_NE(Run(recipe.string(), out), 0);
        EXPECT_FALSE(fs::exists(out));
        // No partly written picture may stay behind under the .part name either.
        EXPECT_FALSE(fs::exists(dir / "out.jpg.part"));
    }
}

TEST_F(Maker, HelpTextThatDoesNotFitIsAnError) {
    // A page whose text would run off the sheet must not be made silently.
    std::ostringstream text;
    text << "painter = help\nsize = 1024 1024\ntitle = Help\n";
    // Sixty paragraphs on a sheet 1024 high leave about 17 pixels each, even before the title.
    for (int i = 0; i < 60; ++i) text << "para = Line " << i << " of a far too long help text.\n";
    fs::path recipe = dir / "long.pic", out = dir / "long.jpg";
    std::ofstream(recipe) << text.str();
    EXPECT_NE(Run(recipe.string(), out), 0);
    EXPECT_FALSE(fs::exists(out));
}

// The words a translation replaces: those the catalogue translates in the
// keys a player reads, not fuzzy ones, not painter or font names; and
// "key@LANG" lines count for that language only.
TEST_F(Maker, TranslationsReplaceThePicturesWordsOnly) {
    const std::string header = "msgid \"\"\nmsgstr \"\"\n\"Language: fr\\n\"\n\n";
    const fs::path recipe = dir / "word.pic";
    std::ofstream(recipe) << "painter = heading\nsize = 256 128\ntext = Level\ntext.size = 0.42\n"
                             "text.size@de = 0.2\nfont = DejaVuSans-Bold\n";
    ASSERT_EQ(Run(recipe.string(), dir / "english.jpg"), 0);
    const std::string english = Bytes(dir / "english.jpg");
    struct Case {
        const char* name;
        std::string po;
        bool sameAsEnglish;
    };
    const Case cases[] = {
        {"translated", header + "msgid \"Level\"\nmsgstr \"\"\n\"Niv\"\n\"eau\"\n", false},
        {"fuzzy", header + "#, fuzzy\nmsgid \"Level\"\nmsgstr \"Niveau\"\n", true},
        {"untranslated", header + "msgid \"Level\"\nmsgstr \"\"\n", true},
        {"a font's name", header + "msgid \"DejaVuSans-Bold\"\nmsgstr \"DejaVuSerif\"\n", true},
        {"another language's size", header, true},
        {"its own size", "msgid \"\"\nmsgstr \"Language: de\\n\"\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path po = dir / "lang.po", out = dir / "out.jpg";
        std::ofstream(po) << c.po;
        ASSERT_EQ(Run(recipe.string(), out, po.string()), 0);
        EXPECT_EQ(Bytes(out) == english, c.sameAsEnglish);
    }
    EXPECT_NE(Run(recipe.string(), dir / "none.jpg", (dir / "missing.po").string()), 0);
    EXPECT_FALSE(fs::exists(dir / "none.jpg"));
}

TEST_F(Maker, HelpKeysSitWhereTheRecipeSaysAndButtonsTakeTheirColours) {
    // Three lines of a key table 300 pixels wide: a cap at the column's left,
    // the same cap pushed to its right, next to its description, and the
    // gamepad's A button, green.
    fs::path recipe = dir / "keys.pic", out = dir / "keys.jpg";
    std::ofstream(recipe) << "painter = help\nsize = 512 512\ntext.size = 20\nkeys.width = 300\n"
                             "keys = [Esc] | Leave\ngap = 40\nkeys.align = right\nkeys = [Esc] | Leave\ngap = 40\n"
                             "keys = {A} | Switch\n";
    ASSERT_EQ(Run(recipe.string(), out), 0);
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    ASSERT_TRUE(pictures::ReadJpeg(out.string(), w, h, rgb));
    const int left = 33, descriptions = left + 300; // the frame and margin of a 512 page
    // Each band of rows holding a cap or a button left of the descriptions:
    // its leftmost pixel, and whether it is green.
    struct Band { int leftmost = 1 << 30; bool green = false; };
    std::vector<Band> bands;
    bool inBand = false;
    const int inside = 24; // within the gold frame
    for (int y = inside; y < h - inside; ++y) {
        bool any = false;
        for (int x = inside; x < descriptions; ++x) {
            const unsigned char* p = &rgb[(size_t(y) * w + x) * 3];
            const bool light = p[0] > 200 && p[1] > 200 && p[2] > 200;
            const bool green = p[1] > p[0] + 60 && p[1] > p[2] + 60;
            if (!light && !green) continue;
            if (!inBand) bands.emplace_back();
            inBand = any = true;
            bands.back().leftmost = std::min(bands.back().leftmost, x);
            bands.back().green = bands.back().green || green;
        }
        inBand = any;
    }
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_LT(bands[0].leftmost, left + 10) << "keys.align left";
    EXPECT_GT(bands[1].leftmost, descriptions - 80) << "keys.align right";
    EXPECT_GT(bands[2].leftmost, descriptions - 60);
    EXPECT_FALSE(bands[0].green);
    EXPECT_TRUE(bands[2].green) << "{A} is green";
}

} // namespace
