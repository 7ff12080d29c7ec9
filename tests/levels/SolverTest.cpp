// SPDX-License-Identifier: GPL-3.0-or-later
// The level solver on small hand-made boards.
#include "LevelText.h"
#include "Solver.h"
#include "WalledBoard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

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

// An open board with many flames, one of them walled in: every position
// would be searched, far more than a test can wait for.
std::string EndlessBoard()
{
    return Board({"F#.F....F....F..", "#...............", "..F....F....F...", ".B..............", "....F....F....F.",
                  kOpen, "..F....F....F...", kOpen, "....F....F....F.", kOpen, "..F....F.....C..", kOpen});
}

TEST(Solver, StopsWhenAskedToFromAnotherThread)
{
    const std::string record = EndlessBoard();
    cSolveOptions options;
    options.maxStates = 3'000'000;
    {
        // Asked before it starts, a search expands nothing.
        std::stop_source source;
        source.request_stop();
        options.stop = source.get_token();
        EXPECT_EQ(eSolveStatus::Cancelled, SolveLevel(record.data(), options).status);
        EXPECT_EQ(eSolveStatus::Cancelled, AnalyseLevel(record.data(), options).status);
        options.freeSwitches = true;
        cSolution solution = SolveLevel(record.data(), options);
        EXPECT_EQ(eSolveStatus::Cancelled, solution.status);
        EXPECT_EQ(1u, solution.states);
    }
    for (bool analyse : {false, true}) {
        // Asked while it runs: without the stop it would run to its limit.
        std::stop_source source;
        options.stop = source.get_token();
        std::atomic<int> status{-1};
        std::thread worker([&] {
            status = static_cast<int>(analyse ? AnalyseLevel(record.data(), options).status
                                              : SolveLevel(record.data(), options).status);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        source.request_stop();
        worker.join();
        EXPECT_EQ(static_cast<int>(eSolveStatus::Cancelled), status.load()) << (analyse ? "analysis" : "search");
    }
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

TEST(Solver, AnalysisCountsPositionsTrapsAndShortestSolutions)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        eSolveStatus status;
        int moves, fewestPushes;
        std::size_t positions, dead;
        std::uint64_t shortestSolutions;
        bool crateInEveryShortest, crateNeeded;
        int flamePushes;
        bool flameOrderForced;
    };
    const std::vector<Case> cases = {
        // Rolling right first passes the first flame and leaves the ball at
        // the crate with no stop above the shaft: the crate can then only
        // slide to the wall or to the ball. Ten positions, three of them
        // (ball at the crate, ball back at the start, crate beside it) dead.
        {"a flame parks the crate", {"B....F...C", "#####.", "#####.", "#####F"}, eSolveStatus::Solved, 5, 3, 10,
         3, 1, true, true, 2, true},
        // Right then down, or down (the crate stops the ball) then right.
        {"two ways round the corner", {"B..", "...", "..F", "C"}, eSolveStatus::Solved, 2, 2, 0, 0, 2, false, false,
         1, false},
        // Either flame may go first.
        {"flames in either order", {"B.F", "...", "F..", "C"}, eSolveStatus::Solved, 3, 3, 0, 0, 0, false, false, 2,
         false},
        // Ball and crate in a corridor: the crate stops in front of the flame,
        // the ball against the crate. Three positions, all dead.
        {"no way past the crate", {"BC.F"}, eSolveStatus::Unsolvable, -1, -1, 3, 3, 0, false, false, 0, false},
    };
    for (const Case& c : cases) {
        std::string record = Board(c.rows);
        cLevelFigures figures = AnalyseLevel(record.data());
        ASSERT_EQ(c.status, figures.status) << c.name;
        EXPECT_EQ(c.moves, figures.moves) << c.name;
        EXPECT_EQ(c.fewestPushes, figures.fewestPushes) << c.name;
        if (c.positions) { EXPECT_EQ(c.positions, figures.positions) << c.name; }
        EXPECT_EQ(c.dead, figures.deadPositions) << c.name;
        if (c.shortestSolutions) { EXPECT_EQ(c.shortestSolutions, figures.shortestSolutions) << c.name; }
        EXPECT_EQ(c.crateInEveryShortest, figures.crateInEveryShortest) << c.name;
        EXPECT_EQ(c.crateNeeded, figures.crateNeeded) << c.name;
        EXPECT_EQ(c.flamePushes, figures.flamePushes) << c.name;
        EXPECT_EQ(c.flameOrderForced, figures.flameOrderForced) << c.name;
        if (c.status != eSolveStatus::Solved) continue;
        // The analysis agrees with the plain search, and its solution plays.
        cSolution solution = SolveLevel(record.data());
        EXPECT_EQ(solution.Length(), figures.moves) << c.name;
        EXPECT_EQ(static_cast<std::size_t>(figures.moves), figures.actions.size()) << c.name;
        EXPECT_TRUE(ReplaySolves(record.data(), figures.actions)) << c.name << ": " << FormatActions(figures.actions);
    }
}

TEST(Solver, AnalysisGivesUpBeyondTheStateLimitAndRefusesUnfitLevels)
{
    std::string record = Board({kOpen, ".B..............", kOpen, kOpen, kOpen, "........F.......", kOpen, kOpen,
                                kOpen, kOpen, "..............C.", kOpen});
    cSolveOptions options;
    options.maxStates = 5;
    cLevelFigures figures = AnalyseLevel(record.data(), options);
    EXPECT_EQ(eSolveStatus::TooLarge, figures.status);
    EXPECT_EQ(-1, figures.moves);
    EXPECT_EQ("given up after 6 positions", FormatFigures(figures));
    figures = AnalyseLevel(Board({"B.....F"}).data());
    EXPECT_EQ(eSolveStatus::Unfit, figures.status);
    EXPECT_EQ("not fit for play: no crate", FormatFigures(figures));
}

TEST(Solver, FiguresReadAsOneLine)
{
    cLevelFigures trap = AnalyseLevel(Board({"B....F...C", "#####.", "#####.", "#####F"}).data());
    EXPECT_EQ("5 moves (3 slides, 2 switches), 2 flames, 10 positions, 3 dead, 1 shortest solution, crate in every "
              "shortest, crate needed, flame order forced, difficulty 2.2",
              FormatFigures(trap));
    cLevelFigures open = AnalyseLevel(Board({"B..", "...", "..F", "C"}).data());
    EXPECT_EQ("2 moves (2 slides, 0 switches), 1 flame, " + std::to_string(open.positions) +
                  " positions, 0 dead, 2 shortest solutions, difficulty 0.7",
              FormatFigures(open));
    EXPECT_EQ("no solution, 3 positions searched", FormatFigures(AnalyseLevel(Board({"BC.F"}).data())));
}
