// SPDX-License-Identifier: GPL-3.0-or-later
// The difficulty figure: the random player's expected presses, checked
// against a random player that really plays, and the figure against levels
// whose order is known; the solver told to leave out a kind of stop.
#include "Difficulty.h"
#include "Level.h"
#include "LevelText.h"
#include "Solver.h"
#include "WalledBoard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::string, std::string> DesignsOf(const std::string& designFile)
{
    std::ifstream in(std::string(CALBRA_LEVEL_DESIGNS_DIR) + "/" + designFile, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::map<std::string, std::string> records;
    for (const cLevelDesign& level : ParseDesigns(text).levels) records[level.title] = level.record;
    return records;
}

// A random player that plays: one of the five keys at random, each push
// stepped through the game's rules, a restart after kRandomAttemptKeys
// presses. The mean presses over `solves` solved attempts.
double PlayRandomly(const std::string& record, int solves, std::uint64_t seed)
{
    const std::int8_t dx[4] = {-1, 0, 1, 0}, dy[4] = {0, -1, 0, 1};
    std::uint64_t state = seed;
    auto next = [&state] {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<int>((z ^ (z >> 31)) % kRandomPlayerKeys);
    };
    double presses = 0;
    for (int solved = 0; solved < solves;) {
        cLevel level;
        cVec2 ball, crate;
        level.Load(record.data(), ball, crate);
        for (int key = 0; key < kRandomAttemptKeys && !level.IsSolved(); ++key) {
            ++presses;
            int pick = next();
            if (pick == 4) {
                level.ballActive = level.ballActive ? 0 : 1;
                continue;
            }
            cVec2& piece = level.ballActive ? ball : crate;
            level.ClearTileAt(piece);
            while (!(level.Move(piece, dx[pick], dy[pick], {0.02f, 0.02f}, 1000) & cLevel::kStopped)) {
            }
        }
        solved += level.IsSolved();
    }
    return presses / solves;
}

} // namespace

TEST(Difficulty, RandomPlayerOnSmallGraphs)
{
    // One key of five wins at once: five presses on average.
    std::vector<std::uint32_t> start{0, 1, 1}, target{1};
    std::vector<std::uint8_t> solved{0, 1};
    EXPECT_NEAR(5.0, RandomPlayerExpectedKeys({&start, &target, &solved}), 1e-9);
    // A second key leads into a trap, left only by the restart: more presses.
    std::vector<std::uint32_t> trapStart{0, 2, 2, 2}, trapTarget{1, 2};
    std::vector<std::uint8_t> trapSolved{0, 1, 0};
    const double withTrap = RandomPlayerExpectedKeys({&trapStart, &trapTarget, &trapSolved});
    // Half the attempts end in the trap and last the whole 200 presses; the
    // others last 2.5 on average: 101.25 presses per attempt, two attempts.
    EXPECT_NEAR(202.5, withTrap, 0.01);
    // No way to the solved position: never.
    std::vector<std::uint32_t> noStart{0, 0, 0};
    std::vector<std::uint8_t> noSolved{0, 1};
    EXPECT_TRUE(std::isinf(RandomPlayerExpectedKeys({&noStart, &target, &noSolved})));
}

TEST(Difficulty, ExpectedPressesAreWhatARandomPlayerTakes)
{
    // A trap level, a level with two roads and a teaching level: the
    // computed expectation within 8% of 3000 played solves (the spread of
    // the mean is about 2%).
    const std::vector<std::vector<std::string>> boards = {
        {"B....F...C", "#####.", "#####.", "#####F"},
        {"B..", "...", "..F", "C"},
        {"#B.C......F....#", "########.#.#####", "########.#.#####", "########F#.#####", "########...#####"},
    };
    std::uint64_t seed = 1;
    for (const auto& rows : boards) {
        std::string record = Board(rows);
        cLevelFigures figures = AnalyseLevel(record.data());
        ASSERT_EQ(eSolveStatus::Solved, figures.status) << rows[0];
        const double played = PlayRandomly(record, 3000, seed++);
        EXPECT_NEAR(1.0, played / figures.randomKeys, 0.08) << rows[0] << ": computed " << figures.randomKeys
                                                             << ", played " << played;
    }
}

TEST(Difficulty, FigureFollowsLevelsOfKnownOrder)
{
    // Each level is plainly harder than the one before it: the teaching
    // set's first roll, its graduation, the early and the late rooms of
    // Hot Corridors, the set's hardest level.
    const std::map<std::string, std::string> teaching = DesignsOf("first-steps.txt");
    const std::map<std::string, std::string> corridors = DesignsOf("hot-corridors.txt");
    const std::vector<std::pair<const std::map<std::string, std::string>*, std::string>> ordered = {
        {&teaching, "Roll"},          {&teaching, "Walls stop the ball"}, {&teaching, "Graduation"},
        {&corridors, "The cross"},    {&corridors, "Doors"},              {&corridors, "Ring road"},
        {&corridors, "Zigzag"},       {&corridors, "Open fire"},
    };
    double before = -1;
    std::string beforeName;
    for (const auto& [designs, title] : ordered) {
        ASSERT_TRUE(designs->count(title)) << title;
        cLevelFigures figures = AnalyseLevel(designs->at(title).data());
        ASSERT_EQ(eSolveStatus::Solved, figures.status) << title;
        EXPECT_GT(figures.difficulty, before) << title << " after " << beforeName;
        before = figures.difficulty;
        beforeName = title;
    }
    // A trap raises the figure of an otherwise equal level; so does a
    // second flame the ball must reach on its own.
    const double open = AnalyseLevel(Board({"B..", "...", "..F", "C"}).data()).difficulty;
    const double twoFlames = AnalyseLevel(Board({"B..", "...", "F.F", "C"}).data()).difficulty;
    EXPECT_LT(open, twoFlames);
}

TEST(Difficulty, FigureAgreesWithTheOrderHotCorridorsWasDesignedIn)
{
    // Hot Corridors as its designers ordered it, by hand, before the sets
    // were ordered by the figure.
    const std::vector<std::string> designed = {
        "The cross", "Three halls", "Pillars", "Little maze", "Doors",   "Four rooms", "Islands", "Ring road", "Hot room",
        "Embers",    "Comb",        "Two by two", "Spiral",   "Zigzag", "Furnace",    "Open fire", "Brushfire",
    };
    const std::map<std::string, std::string> corridors = DesignsOf("hot-corridors.txt");
    std::vector<double> figures;
    for (const std::string& title : designed) {
        ASSERT_TRUE(corridors.count(title)) << title;
        figures.push_back(AnalyseLevel(corridors.at(title).data()).difficulty);
    }
    // Kendall's tau: pairs in the designed order minus pairs against it.
    int agree = 0, disagree = 0;
    for (std::size_t i = 0; i < figures.size(); ++i)
        for (std::size_t j = i + 1; j < figures.size(); ++j) {
            agree += figures[j] > figures[i];
            disagree += figures[j] < figures[i];
        }
    const double pairs = figures.size() * (figures.size() - 1) / 2.0;
    EXPECT_GE((agree - disagree) / pairs, 0.75) << agree << " pairs agree, " << disagree << " disagree";
}

TEST(Difficulty, SolverLeavesOutAKindOfStopWhenTold)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        unsigned needs; // kinds without which the level has no solution
        unsigned spares; // kinds it can do without
    };
    const std::vector<Case> cases = {
        {"a wall stops the ball", {"B..F.", "#####", "#C"}, kStopAtWall, kStopAtEdge | kSwitchPieces},
        {"the edge stops the ball",
         {"................", ".B.............F", "................", "................", "................",
          "................", "................", "................", "................", "................",
          "................", "C..............."},
         kStopAtEdge, kStopAtWall},
        {"one roll over two flames", {"B.FF.", "#####", "#C"}, kSeveralFlamesInOneRoll, kSwitchPieces},
        {"the crate stops the ball", {"B..C", "##F#"}, kBallStopsOnCrate, kSwitchPieces},
        {"a flame parks the crate", {"B....F...C", "#####.", "#####.", "#####F"},
         kCrateStopsOnFlame | kBallStopsOnMovedCrate | kSwitchPieces, kCrateStopsOnBall},
    };
    for (const Case& c : cases) {
        std::string record = Board(c.rows);
        ASSERT_EQ(eSolveStatus::Solved, SolveLevel(record.data()).status) << c.name;
        for (unsigned kind = 1; kind <= kSwitchPieces; kind <<= 1) {
            if (!((c.needs | c.spares) & kind)) continue;
            for (bool freeSwitches : {false, true}) {
                cSolveOptions options;
                options.forbidden = kind;
                options.freeSwitches = freeSwitches;
                cSolution solution = SolveLevel(record.data(), options);
                EXPECT_EQ((c.needs & kind) ? eSolveStatus::Unsolvable : eSolveStatus::Solved, solution.status)
                    << c.name << ", kind " << kind << (freeSwitches ? ", free switches" : "");
            }
        }
    }
}
