// The level solver on small hand-made boards.
#include "LevelText.h"
#include "Solver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A record from up to 12 design rows; missing rows and columns are walls.
std::string Board(std::vector<std::string> rows)
{
    std::string text = "level: test\n";
    for (size_t r = 0; r < 12; ++r) {
        std::string row = r < rows.size() ? rows[r] : "";
        row.resize(16, '#');
        text += row + "\n";
    }
    cDesignFile file = ParseDesigns(text);
    EXPECT_TRUE(file.errors.empty()) << file.errors.front();
    return file.levels.empty() ? std::string(192, 'V') : file.levels[0].record;
}

std::vector<eAction> Keys(const std::string& names)
{
    std::vector<eAction> actions;
    for (char c : names) {
        switch (c) {
        case 'L': actions.push_back(eAction::Left); break;
        case 'U': actions.push_back(eAction::Up); break;
        case 'R': actions.push_back(eAction::Right); break;
        case 'D': actions.push_back(eAction::Down); break;
        case 'S': actions.push_back(eAction::Switch); break;
        }
    }
    return actions;
}

const std::string kOpen(16, '.');

struct SolvableCase {
    const char* name;
    std::vector<std::string> rows;
    std::string solution; // the one shortest solution, L U R D and S for a switch
};

} // namespace

TEST(Solver, FindsTheShortestSolution)
{
    const std::vector<SolvableCase> cases = {
        {"one roll over two flames", {"B...F..F.......C", kOpen}, "R"},
        // The ball can only stop beside the crate to reach the flame's column.
        {"the crate stops the ball",
         {kOpen, kOpen, kOpen, kOpen, kOpen, "....F...........", kOpen, kOpen, kOpen, kOpen, kOpen,
          "B....C.........."},
         "RU"},
        // The crate blocks the only way; it goes down into the pocket.
        {"the crate is moved out of the way", {"B..C.....F......", "###.", "###."}, "SDSR"},
        // Pushed left, the crate stops in front of the first flame; the ball
        // then stops against it, at the top of the shaft to the second flame.
        {"a flame parks the crate", {"B....F...C", "#####.", "#####.", "#####F"}, "SLSRD"},
    };
    for (const SolvableCase& c : cases) {
        std::string record = Board(c.rows);
        cSolution solution = SolveLevel(record.data());
        ASSERT_EQ(eSolveStatus::Solved, solution.status) << c.name;
        EXPECT_EQ(c.solution.size(), solution.actions.size()) << c.name;
        EXPECT_EQ(Keys(c.solution), solution.actions) << c.name << ": " << FormatActions(solution.actions);
        EXPECT_GT(solution.states, 0u) << c.name;
        // The game, frame by frame, ends the level with the last key.
        EXPECT_TRUE(ReplaySolves(record.data(), solution.actions, 16)) << c.name;
        EXPECT_TRUE(ReplaySolves(record.data(), solution.actions, 1)) << c.name;
    }
}

TEST(Solver, SaysWhenNoSolutionExists)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        // The crate can only slide towards the flame, which stops it in the way.
        {"the crate cannot pass the flame", {"B..C....F......."}},
        {"the flame is walled in", {kOpen, "B......#......C.", "......#F#.......", ".......#........", kOpen}},
        // The ball and the crate each have a room of their own.
        {"the flame is out of reach", {"B.......#.......", "........#..F....", "........#.....C."}},
    };
    for (const Case& c : cases) {
        std::string record = Board(c.rows);
        cSolution solution = SolveLevel(record.data());
        EXPECT_EQ(eSolveStatus::Unsolvable, solution.status) << c.name << ": " << FormatActions(solution.actions);
        EXPECT_TRUE(solution.actions.empty()) << c.name;
        EXPECT_GT(solution.states, 1u) << c.name;
    }
}

TEST(Solver, RefusesLevelsUnfitForPlay)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"B..C..F", ""},
        {"...C..F", "no ball"},
        {"B.BC..F", "2 balls"},
        {"B.....F", "no crate"},
        {"BCC.C.F", "3 crates"},
        {"B..C...", "no flame"},
        {".......", "no ball, no crate, no flame"},
    };
    for (const auto& [row, reason] : cases) {
        std::string record = Board({row});
        EXPECT_EQ(reason, UnfitReason(record.data())) << row;
        cSolution solution = SolveLevel(record.data());
        if (reason.empty()) continue;
        EXPECT_EQ(eSolveStatus::Unfit, solution.status) << row;
        EXPECT_EQ(reason, solution.problem) << row;
    }
}

TEST(Solver, CountsEitherKeyPressesOrPushes)
{
    // Fewest keys: the ball goes round the crate (5 pushes). Fewest pushes:
    // the crate moves up first, which costs two switches (4 pushes, 6 keys).
    std::string record = Board({".B.##F", "..#...", "#...C."});
    cSolution keys = SolveLevel(record.data());
    ASSERT_EQ(eSolveStatus::Solved, keys.status);
    EXPECT_EQ(5, keys.Length());
    EXPECT_EQ(0, keys.Switches());
    cSolveOptions freeSwitches;
    freeSwitches.freeSwitches = true;
    cSolution pushes = SolveLevel(record.data(), freeSwitches);
    ASSERT_EQ(eSolveStatus::Solved, pushes.status);
    EXPECT_EQ(4, pushes.Pushes());
    EXPECT_EQ(2, pushes.Switches());
    EXPECT_TRUE(ReplaySolves(record.data(), keys.actions));
    EXPECT_TRUE(ReplaySolves(record.data(), pushes.actions));
}

TEST(Solver, GivesUpBeyondTheStateLimit)
{
    std::string record = Board({kOpen, ".B..............", kOpen, kOpen, kOpen, "........F.......", kOpen, kOpen,
                                kOpen, kOpen, "..............C.", kOpen});
    cSolveOptions options;
    options.maxStates = 5;
    cSolution solution = SolveLevel(record.data(), options);
    EXPECT_EQ(eSolveStatus::TooLarge, solution.status);
    EXPECT_EQ(5u, solution.states);
    options.maxStates = 1'000'000;
    EXPECT_EQ(eSolveStatus::Solved, SolveLevel(record.data(), options).status);
}

TEST(Solver, ReplayFailsForWrongOrOverlongSolutions)
{
    std::string record = Board({"B..C.....F......", "###.", "###."});
    EXPECT_TRUE(ReplaySolves(record.data(), Keys("RSDSR")));
    EXPECT_FALSE(ReplaySolves(record.data(), Keys("RSDS")));
    EXPECT_FALSE(ReplaySolves(record.data(), Keys("RSDR")));
    // The level ends with the push that puts the last flame out.
    EXPECT_FALSE(ReplaySolves(record.data(), Keys("RSDSRL")));
    EXPECT_FALSE(ReplaySolves(record.data(), Keys("RSDSRS")));
}
