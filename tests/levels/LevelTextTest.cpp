// SPDX-License-Identifier: GPL-3.0-or-later
// Level designs as text and the maker that turns them into set files.
#include "LevelText.h"
#include "RunProgram.h"
#include "TempGameFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two small levels: a room with the pieces and two flames, with notes below
// it; then a board whose every tile kind sits in a corner.
const char kDesign[] =
    "; a comment line\n"
    "level: First room\n"
    "################\n"
    "#B....F........#\n"
    "#..............#\n"
    "#..............#\n"
    "#..............#\n"
    "#..............#\n"
    "#..............#\n"
    "#..............#\n"
    "#..............#\n"
    "#..............#\n"
    "#.........F...C#\n"
    "################\n"
    "; figures: 3 moves (3 slides, 0 switches)\n"
    ";other note  \n"
    "\n"
    "; not a note: a blank line stands before it\n"
    "level:   Corners  \r\n"
    "B..............C\r\n"
    "................\n"
    "................\n"
    "................\n"
    "................\n"
    "................\n"
    "................\n"
    "................\n"
    "................\n"
    "................\n"
    "................\n"
    "#..............F   \n";

// Written out by hand and not through the parser, so the tests have an expectation of their own.
// '#' turns into 'W' and '.' into 'V', while B, C and F keep their letters.
std::string FirstRecord()
{
    std::string record = std::string(16, 'W');
    record += "WBVVVVFVVVVVVVVW";
    for (int row = 2; row < 10; ++row) record += "WVVVVVVVVVVVVVVW";
    record += "WVVVVVVVVVFVVVCW";
    record += std::string(16, 'W');
    return record;
}

std::string SecondRecord()
{
    // An index is row * 16 + column: 15 ends the first row, 176 = 11 * 16 starts the last and 191
    // ends it.
    std::string record(192, 'V');
    record[0] = 'B';
    record[15] = 'C';
    record[176] = 'W';
    record[191] = 'F';
    return record;
}

// Passes on the maker's exit status; with no output paths given, whatever it prints goes to the
// test's own output.
int RunMaker(const std::string& input, const std::string& output)
{
    return RunProgram({CALBRA_LEVEL_MAKER, input, output});
}

} // namespace

TEST(LevelText, ReadsTilesTitlesAndLines)
{
    cDesignFile file = ParseDesigns(kDesign);
    ASSERT_TRUE(file.errors.empty()) << file.errors.front();
    ASSERT_EQ(2u, file.levels.size());
    EXPECT_EQ("First room", file.levels[0].title);
    EXPECT_EQ(2, file.levels[0].line);
    EXPECT_EQ(FirstRecord(), file.levels[0].record);
    // The semicolon and the spaces around a note's text are dropped, and the notes keep their
    // order.
    EXPECT_EQ((std::vector<std::string>{"figures: 3 moves (3 slides, 0 switches)", "other note"}),
              file.levels[0].notes);
    EXPECT_EQ("3 moves (3 slides, 0 switches)", FiguresNote(file.levels[0]));
    EXPECT_EQ("Corners", file.levels[1].title);
    EXPECT_EQ(19, file.levels[1].line);
    // The carriage return after the first row and the spaces after the last must not count as
    // tiles.
    EXPECT_EQ(SecondRecord(), file.levels[1].record);
    // The comment just above this title belongs to neither level: a blank line cuts it off from
    // the first, and notes stand below a grid.
    EXPECT_TRUE(file.levels[1].notes.empty());
    EXPECT_EQ("", FiguresNote(file.levels[1]));
}

TEST(LevelText, GridShowsRecordInDesignNotation)
{
    std::string record = SecondRecord();
    // A byte that is no known tile, which the grid must show as '?' without losing its place.
    record[100] = 'x';
    std::string grid = DesignGrid(record);
    EXPECT_EQ("B..............C\n", grid.substr(0, 17));
    // Each grid row ends in a newline, so tile 100, in row 6, is shifted by 100 / 16 = 6
    // characters to 106. Likewise the last row starts at 11 * 17.
    EXPECT_EQ('?', grid[100 + 100 / 16]);
    EXPECT_EQ("#..............F\n", grid.substr(11 * 17));
    // What the grid shows reads back as the same record.
    cDesignFile file = ParseDesigns("level: again\n" + DesignGrid(FirstRecord()));
    ASSERT_EQ(1u, file.levels.size());
    EXPECT_EQ(FirstRecord(), file.levels[0].record);
}

TEST(LevelText, ReportsEachFaultWithItsLine)
{
    const std::string row(16, '.');
    auto grid = [&row](int rows) {
        std::string text;
        for (int i = 0; i < rows; ++i) text += row + "\n";
        return text;
    };
    // The last field is the number of levels that must still be read despite the fault.
    struct Case {
        const char* name;
        std::string text;
        std::string error;
        size_t levels;
    };
    const std::vector<Case> cases = {
        {"short row", "level: a\n" + grid(3) + "...............\n" + grid(8), "line 5: 15 tiles instead of 16", 0},
        {"long row", "level: a\n" + grid(11) + row + ".\n", "line 13: 17 tiles instead of 16", 0},
        {"unknown tile", "level: a\n" + grid(1) + "...W............\n" + grid(10),
         "line 3: unknown tile 'W' in column 3", 0},
        {"grid ends early", "level: a\n" + grid(11) + "\nlevel: b\n" + grid(12),
         "line 13: level \"a\" has 11 rows instead of 12", 1},
        {"grid at end of file", "level: a\n" + grid(10), "line 11: level \"a\" has 10 rows instead of 12", 0},
        {"text outside a level", "level: a\n" + grid(12) + "oops\n", "line 14: expected \"level: <title>\"", 1},
    };
    for (const Case& c : cases) {
        cDesignFile file = ParseDesigns(c.text);
        // Exactly one error: the rows left over after a bad one must not raise errors of their
        // own.
        ASSERT_EQ(1u, file.errors.size()) << c.name;
        EXPECT_EQ(c.error, file.errors[0]) << c.name;
        EXPECT_EQ(c.levels, file.levels.size()) << c.name;
    }
}

TEST(LevelMaker, WritesOneRecordPerLevelInOrder)
{
    TempGameFolder folder;
    folder.Write("design.txt", kDesign);
    ASSERT_EQ(0, RunMaker("design.txt", "Levels/Small Set.niv"));
    EXPECT_EQ(FirstRecord() + SecondRecord(), folder.Read("Levels/Small Set.niv"));
    // No temporary file may be left beside the finished set.
    EXPECT_FALSE(folder.Exists("Levels/Small Set.niv.tmp"));
}

TEST(LevelMaker, RefusesUnfitOrBrokenDesignsAndKeepsTheOldSet)
{
    std::string noCrate = kDesign;
    // Offset 4 from the 'F' is the crate itself, which becomes floor.
    noCrate[noCrate.find("F...C#")+4] = '.';
    std::string twoBalls = kDesign;
    // Offset 2 is the floor tile just right of the first ball.
    twoBalls[twoBalls.find("#B....F") + 2] = 'B';
    std::string noFlame = "level: cold\nB..............C\n";
    for (int i = 0; i < 11; ++i) noFlame += "................\n";
    // The last case has two good levels before a title without rows: one broken level must hold
    // back the whole set.
    const std::vector<std::pair<std::string, int>> cases = {
        {noCrate, 1}, {twoBalls, 1}, {noFlame, 1}, {"; nothing but a comment\n", 1},
        {std::string(kDesign) + "level: cut short\n", 1},
    };
    for (const auto& [design, status] : cases) {
        // A new folder for each case, so no set from an earlier one can pass for the old bytes.
        TempGameFolder folder;
        folder.Write("design.txt", design);
        folder.Write("Levels/Set.niv", "old bytes");
        EXPECT_EQ(status, RunMaker("design.txt", "Levels/Set.niv")) << design;
        EXPECT_EQ("old bytes", folder.Read("Levels/Set.niv")) << design;
    }
    TempGameFolder folder;
    // A design file that cannot be read gives 2, apart from the 1 for a design that was read and
    // refused.
    EXPECT_EQ(2, RunMaker("missing.txt", "Levels/Set.niv"));
    EXPECT_FALSE(folder.Exists("Levels/Set.niv"));
}
