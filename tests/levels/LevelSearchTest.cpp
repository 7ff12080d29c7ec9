// calbra-level-search as the level designer runs it: the same seed gives the
// same designs, byte for byte, and every design it prints is a solvable level
// whose figures are the solver's.
#include "LevelText.h"
#include "RunProgram.h"
#include "Solver.h"
#include "TempGameFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A small, quick search: a 6 x 5 room, two or three flames.
std::vector<std::string> SearchArguments(const std::string& seed, const std::string& count)
{
    return {CALBRA_LEVEL_SEARCH, "--seed", seed, "--count", count, "--steps", "40", "--region", "5", "3", "6", "5",
            "--flames", "2", "3", "--max-states", "20000"};
}

} // namespace

TEST(LevelSearch, SameSeedGivesTheSameDesignsAndEachIsSolvableAsNoted)
{
    TempGameFolder folder;
    ASSERT_EQ(0, RunProgram(SearchArguments("7", "2"), "first.txt"));
    ASSERT_EQ(0, RunProgram(SearchArguments("7", "2"), "again.txt"));
    ASSERT_EQ(0, RunProgram(SearchArguments("8", "2"), "other.txt"));
    ASSERT_EQ(0, RunProgram(SearchArguments("7", "1"), "one.txt"));
    const std::string first = folder.Read("first.txt");
    EXPECT_EQ(first, folder.Read("again.txt"));
    EXPECT_NE(first, folder.Read("other.txt"));
    // Each design has a stream of its own: asking for fewer designs gives the
    // first ones unchanged.
    EXPECT_EQ(0u, first.find(folder.Read("one.txt")));

    cDesignFile designs = ParseDesigns(first);
    ASSERT_TRUE(designs.errors.empty()) << designs.errors.front();
    ASSERT_EQ(2u, designs.levels.size());
    EXPECT_NE(designs.levels[0].record, designs.levels[1].record);
    for (const cLevelDesign& level : designs.levels) {
        // Walls only inside the region and around it; everything outside is wall.
        for (int i = 0; i < 192; ++i) {
            int column = i % 16, row = i / 16;
            bool inside = column >= 5 && column < 11 && row >= 3 && row < 8;
            if (!inside) { EXPECT_EQ('W', level.record[i]) << level.title << " tile " << i; }
        }
        cLevelFigures figures = AnalyseLevel(level.record.data());
        ASSERT_EQ(eSolveStatus::Solved, figures.status) << level.title;
        EXPECT_EQ(FormatFigures(figures), FiguresNote(level)) << level.title;
        EXPECT_GE(figures.flames, 2) << level.title;
        EXPECT_LE(figures.flames, 3) << level.title;
    }
}

TEST(LevelSearch, RefusesBadArguments)
{
    TempGameFolder folder;
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {"--seed"},
             {"--seed", "x"},
             {"--region", "10", "0", "8", "4"},
             {"--flames", "4", "2"},
             {"--what"},
         }) {
        args.insert(args.begin(), CALBRA_LEVEL_SEARCH);
        EXPECT_EQ(2, RunProgram(args, "out.txt")) << args[1];
        EXPECT_EQ("", folder.Read("out.txt")) << args[1];
    }
}
