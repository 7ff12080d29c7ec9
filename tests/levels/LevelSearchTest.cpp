// SPDX-License-Identifier: GPL-3.0-or-later
// calbra-level-search as the level designer runs it: the same seed gives the
// same designs, byte for byte, and every design it prints is a solvable level
// whose figures are the solver's.
#include "Difficulty.h"
#include "FreshLevels.h"
#include "LevelMaker.h"
#include "LevelText.h"
#include "RunProgram.h"
#include "Solver.h"
#include "TempGameFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A small, quick search: a 6 x 5 room, two or three flames.
std::vector<std::string> SearchArguments(const std::string& seed, const std::string& count)
{
    // The region reads as left column, top row, width and height: columns 5 to 10 and rows 3 to 7.
    // The count must stay at index 4, where a later test overwrites it to ask for a single design.
    return {CALBRA_LEVEL_SEARCH, "--seed", seed, "--count", count, "--steps", "40", "--region", "5", "3", "6", "5",
            "--flames", "2", "3", "--max-states", "20000"};
}

} // namespace

TEST(LevelSearch, SameSeedGivesTheSameDesignsAndEachIsSolvableAsNoted)
{
    // The programs get bare file names, which RunProgram opens as they stand, so the folder must
    // be set up before the first run and outlive the last read.
    TempGameFolder folder;
    ASSERT_EQ(0, RunProgram(SearchArguments("7", "2"), "first.txt"));
    ASSERT_EQ(0, RunProgram(SearchArguments("7", "2"), "again.txt"));
    ASSERT_EQ(0, RunProgram(SearchArguments("8", "2"), "other.txt"));
    // Only the count differs from the first run, so this output can be held against the start of
    // that one.
    ASSERT_EQ(0, RunProgram(SearchArguments("7", "1"), "one.txt"));
    const std::string first = folder.Read("first.txt");
    EXPECT_EQ(first, folder.Read("again.txt"));
    EXPECT_NE(first, folder.Read("other.txt"));
    // Each design has a stream of its own: asking for fewer designs gives the
    // first ones unchanged.
    EXPECT_EQ(0u, first.find(folder.Read("one.txt")));

    cDesignFile designs = ParseDesigns(first);
    ASSERT_TRUE(designs.errors.empty()) << designs.errors.front();
    // An ASSERT, because the next line indexes both designs.
    ASSERT_EQ(2u, designs.levels.size());
    EXPECT_NE(designs.levels[0].record, designs.levels[1].record);
    for (const cLevelDesign& level : designs.levels) {
        // Walls only inside the region and around it; everything outside is wall.
        for (int i = 0; i < 192; ++i) {
            // A record holds its tiles row by row, 16 to a row: tile 53 is column 5 of row 3, the
            // first inside the region, and tile 122 is column 10 of row 7, the last.
            int column = i % 16, row = i / 16;
            bool inside = column >= 5 && column < 11 && row >= 3 && row < 8;
            if (!inside) { EXPECT_EQ('W', level.record[i]) << level.title << " tile " << i; }
        }
        // The record is solved afresh here, so a printed note that differs from the solver's
        // figures fails the text comparison below.
        cLevelFigures figures = AnalyseLevel(level.record.data());
        ASSERT_EQ(eSolveStatus::Solved, figures.status) << level.title;
        EXPECT_EQ(FormatFigures(figures), FiguresNote(level)) << level.title;
        // Both ends of "--flames 2 3" are allowed values.
        EXPECT_GE(figures.flames, 2) << level.title;
        EXPECT_LE(figures.flames, 3) << level.title;
    }
}

TEST(LevelSearch, RefusesBadArguments)
{
    TempGameFolder folder;
    // Each case is copied so that the program path can be put in front of it; the first option
    // then sits at args[1] and labels a failure. The region case runs off the board, as 10 + 8 =
    // 18 exceeds its 16 columns, and the flames case has its range reversed.
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {"--seed"},
             {"--seed", "x"},
             {"--region", "10", "0", "8", "4"},
             {"--flames", "4", "2"},
             {"--what"},
         }) {
        args.insert(args.begin(), CALBRA_LEVEL_SEARCH);
        EXPECT_EQ(2, RunProgram(args, "out.txt")) << args[1];
        // RunProgram has the output file created before the program itself starts, so after a
        // refusal it exists and must be empty.
        EXPECT_EQ("", folder.Read("out.txt")) << args[1];
    }
}

TEST(LevelSearch, RefusesWhatCannotBeMetWithAMessage)
{
    TempGameFolder folder;
    // Stands for a path that exists but cannot be read as a design file.
    std::filesystem::create_directory("Folder");
    // A template whose walls leave eight free tiles: too few for the
    // default six flames and the pieces.
    std::string tight = "level: tight\n";
    for (int r = 0; r < 12; ++r) tight += r == 5 ? "####........####\n" : "################\n";
    folder.Write("Tight.txt", tight);
    // Some cases probe number handling: 1 + 2147483647 overflows a 32-bit int, 99999999999 does
    // not fit one at all, and "nan" makes every ordering comparison false, so a check for minimum
    // above maximum alone would let it through.
    const std::vector<std::vector<std::string>> cases = {
        {"--walls", "100"},
        {"--walls", "-1"},
        {"--template", "Tight.txt"},
        {"--template", "Folder"},
        {"--template", "Missing.txt"},
        {"--flames", "1", "2147483647"},
        {"--flames", "0", "3"},
        {"--region", "1", "1", "2147483647", "1"},
        {"--region", "-1", "0", "4", "4"},
        {"--region", "0", "0", "3", "2"},
        {"--target", "-2147483648"},
        {"--target", "0"},
        {"--steps", "-5"},
        {"--count", "99999999999"},
        {"--seed", "-1"},
        {"--max-states", "0"},
        {"--difficulty", "5", "2"},
        {"--difficulty", "nan", "3"},
        {"--difficulty", "3"},
        {"--band", "legendary"},
        {"--shape", "maze"},
        {"--avoid", "Missing.niv"},
    };
    for (std::vector<std::string> args : cases) {
        // Built before the program path goes in front, while args[0] is still the option under
        // test.
        const std::string shown = args[0] + " " + (args.size() > 1 ? args[1] : "");
        args.insert(args.begin(), CALBRA_LEVEL_SEARCH);
        EXPECT_EQ(2, RunProgram(args, "out.txt", "error.txt")) << shown;
        EXPECT_EQ("", folder.Read("out.txt")) << shown;
        // Position 0 means the message begins with the program's name; a name found further in, or
        // not at all, fails.
        EXPECT_EQ(0u, folder.Read("error.txt").find("calbra-level-search: ")) << shown << ": " << folder.Read("error.txt");
    }
}

TEST(LevelSearch, AimsAtABandAndNeverRepeatsItself)
{
    TempGameFolder folder;
    std::vector<std::string> args = SearchArguments("5", "3");
    // Added at the end, which leaves the count at index 4 for the second search below.
    for (const char* more : {"--difficulty", "2.5", "3.5"}) args.push_back(more);
    ASSERT_EQ(0, RunProgram(args, "aimed.txt"));
    cDesignFile designs = ParseDesigns(folder.Read("aimed.txt"));
    ASSERT_EQ(3u, designs.levels.size());
    // Walls and solution shapes of the designs already checked. Each design is compared before its
    // own are added, or it would match itself; three designs give 0 + 1 + 2 = 3 comparisons of
    // each kind, which covers every pair.
    std::vector<std::string> walls, shapes;
    for (const cLevelDesign& level : designs.levels) {
        cLevelFigures figures = AnalyseLevel(level.record.data());
        ASSERT_EQ(eSolveStatus::Solved, figures.status) << level.title;
        EXPECT_GE(figures.difficulty, 2.5) << level.title;
        EXPECT_LE(figures.difficulty, 3.5) << level.title;
        for (const std::string& known : walls) EXPECT_NE(known, WallsOf(level.record)) << level.title;
        for (const std::string& known : shapes) EXPECT_NE(known, SolutionShape(figures.actions)) << level.title;
        walls.push_back(WallsOf(level.record));
        shapes.push_back(SolutionShape(figures.actions));
    }
    // Told to avoid the first design (a set in a folder), the same search
    // makes another.
    folder.Write("Sets/First.niv", designs.levels[0].record);
    // Seed and band stay the same. Since a smaller count must give the first designs unchanged,
    // this search would print the very design it is told to avoid if --avoid had no effect.
    std::vector<std::string> avoiding = args;
    avoiding[4] = "1";
    avoiding.insert(avoiding.end(), {"--avoid", "Sets"});
    ASSERT_EQ(0, RunProgram(avoiding, "avoiding.txt"));
    cDesignFile other = ParseDesigns(folder.Read("avoiding.txt"));
    ASSERT_EQ(1u, other.levels.size());
    EXPECT_NE(WallsOf(designs.levels[0].record), WallsOf(other.levels[0].record));
}

TEST(LevelSearch, RejectsTheWallsOfTheShippedLevels)
{
    TempGameFolder folder;
    // Every design keeps the walls of the teaching set's first level.
    const std::vector<std::string> args = {CALBRA_LEVEL_SEARCH, "--template",
                                           std::string(CALBRA_LEVEL_DESIGNS_DIR) + "/first-steps.txt", "--steps", "5",
                                           "--flames", "1", "2", "--max-states", "20000"};
    // Status 1, unlike the 2 for refused arguments: the request is well formed, but no design may
    // come out of it.
    EXPECT_EQ(1, RunProgram(args, "shipped.txt"));
    EXPECT_EQ("", folder.Read("shipped.txt"));
    // The same search but for one flag, so its success ties the failure above to the shipped walls
    // and not to the template or the few steps.
    std::vector<std::string> allowed = args;
    allowed.push_back("--no-shipped");
    EXPECT_EQ(0, RunProgram(allowed, "allowed.txt"));
    EXPECT_EQ(1u, ParseDesigns(folder.Read("allowed.txt")).levels.size());
}

TEST(LevelSearch, DrawsBoardsOfEachShape)
{
    TempGameFolder folder;
    // Gives the first record, or an empty string when there is none, so callers check for 192
    // tiles before indexing. It uses EXPECT because the bare return inside ASSERT does not compile
    // in a lambda that returns a value. Each call overwrites shape.txt.
    auto design = [](const std::string& shape) {
        std::vector<std::string> args = {CALBRA_LEVEL_SEARCH, "--seed", "3", "--steps", "30", "--flames", "2", "3",
                                         "--max-states", "20000", "--shape", shape, "--keep-walls"};
        // Columns 3 to 12 leave three columns on either side, so the middle of the region is the
        // middle of the board, as the mirror check needs.
        if (shape != "open") args.insert(args.end(), {"--region", "3", "2", "10", "8"});
        EXPECT_EQ(0, RunProgram(args, "shape.txt")) << shape;
        std::ifstream in("shape.txt");
        cDesignFile file = ParseDesigns({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
        return file.levels.empty() ? std::string() : file.levels[0].record;
    };
    // Symmetric: every wall of the region has its mirror image.
    std::string symmetric = design("symmetric");
    ASSERT_EQ(192u, symmetric.size());
    // Column 3 pairs with 12, 4 with 11 and so on, so each pair is compared twice. Only walls
    // count; the pieces and flames need no mirror image.
    for (int row = 2; row < 10; ++row)
        for (int column = 3; column < 13; ++column)
            EXPECT_EQ(symmetric[row * 16 + column] == 'W', symmetric[row * 16 + (15 - column)] == 'W')
                << "row " << row << " column " << column;
    // Open: the whole board, no frame, so the edge stops the pieces; few walls.
    std::string open = design("open");
    ASSERT_EQ(192u, open.size());
    int edgeFloor = 0, walls = 0;
    for (int i = 0; i < 192; ++i) {
        walls += open[i] == 'W';
        // The border has 2 * 16 + 2 * 10 = 52 tiles, none of which would be floor on a framed
        // board. Pieces and flames on it count as floor too.
        bool edge = i % 16 == 0 || i % 16 == 15 || i / 16 == 0 || i / 16 == 11;
        edgeFloor += edge && open[i] != 'W';
    }
    EXPECT_GT(edgeFloor, 30);
    EXPECT_LE(walls, 19);
    // Sparse: a handful of walls in the region.
    std::string sparse = design("sparse");
    ASSERT_EQ(192u, sparse.size());
    int sparseWalls = 0;
    for (int row = 2; row < 10; ++row)
        for (int column = 3; column < 13; ++column) sparseWalls += sparse[row * 16 + column] == 'W';
    // The region has 10 * 8 = 80 tiles, and the integer division allows 6 walls.
    EXPECT_LE(sparseWalls, 80 / 12);
}

TEST(FreshLevels, EachBandHasASetThatGrowsALevelAtATimeWithoutRepeats)
{
    // Name and band must convert both ways. Bands count from 0 but the names from 1, and a name
    // that is not a fresh set's gives -1.
    for (int band = 0; band < kDifficultyBands; ++band) EXPECT_EQ(band, FreshBand(FreshSetName(band)));
    EXPECT_EQ("Fresh 1 Easy", FreshSetName(0));
    EXPECT_EQ(-1, FreshBand("1 First Steps"));
    TempGameFolder folder;
    // A stopped search writes nothing.
    std::stop_source stopped;
    // Requested before the search begins, so the outcome does not hang on timing.
    stopped.request_stop();
    EXPECT_FALSE(GrowFreshSet(0, stopped.get_token()));
    EXPECT_FALSE(folder.Exists("Levels/Fresh 1 Easy.niv"));
    // Two levels made one after the other, the worker waited for.
    {
        // Wait must come before Idle and before the file is read, as the worker may still be
        // adding levels until then. The block also ends the grower's life before the read.
        cFreshGrower grower;
        grower.Want(0, 2);
        grower.Wait();
        EXPECT_TRUE(grower.Idle());
    }
    const std::string set = folder.Read("Levels/Fresh 1 Easy.niv");
    // Two records back to back, 384 bytes, with no header or separator; the slicing below relies
    // on that.
    ASSERT_EQ(2u * 192, set.size());
    std::vector<std::string> shapes;
    for (int i = 0; i < 2; ++i) {
        const std::string record = set.substr(i * 192, 192);
        cLevelFigures figures = AnalyseLevel(record.data());
        ASSERT_EQ(eSolveStatus::Solved, figures.status) << i;
        EXPECT_GE(figures.difficulty, kDifficultyBandTable[0].minimum) << i;
        EXPECT_LE(figures.difficulty, kDifficultyBandTable[0].maximum) << i;
        shapes.push_back(SolutionShape(figures.actions));
    }
    EXPECT_NE(WallsOf(set.substr(0, 192)), WallsOf(set.substr(192, 192)));
    EXPECT_NE(shapes[0], shapes[1]);
}
