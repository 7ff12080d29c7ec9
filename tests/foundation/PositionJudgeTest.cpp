// SPDX-License-Identifier: GPL-3.0-or-later
// The solver's word on a position at rest: the hint's next step and the
// dead-end verdict, on small boards whose traps can be read off by eye and
// on a shipped level full of traps.
#include "BoardText.h"
#include "PositionJudge.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const kWalls = "################";

// Rows padded with walls to 16 columns and 12 rows.
std::string Walled(std::vector<std::string> rows)
{
    rows.resize(12, kWalls);
    for (std::string& row : rows) row.resize(16, '#');
    return BoardText(rows);
}

// The ball must stop against the crate to go down the shaft to the flame;
// the crate pushed either way can never again stop the ball there.
const std::string kTrap = Walled({kWalls, "#B....C..#", "#####.####", "#####F####"});
// The crate blocks the ball's way and must go down into the pocket first.
const std::string kBlocked = Walled({"B..C.....F", "###.", "###."});
// The ball goes down, the crate into its pocket, the ball right: the first
// two in either order.
const std::string kEitherFirst = Walled({"#B", "#.", "#...C...F", "####.", "####."});
// The first level of Point of No Return: 24 slides at least, and about half
// of its positions are traps.
const std::string kOneWay = BoardText({
    "################", "################", "#####........###", "####...#.F.#.###",
    "####.#F.F#.#.###", "#####.#.#....###", "####.##.#.######", "####..#F.#.F####",
    "#####.....C#.###", "####......B.####", "################", "################"});

std::string Push(const std::string& board, bool ball, eAction direction)
{
    return PushedBoard(board.data(), ball, direction);
}

// Follows the hints from a board to the end; the slides it took, or -1 when
// a hint led nowhere.
int FollowHints(std::string board, bool ballActive)
{
    int slides = 0;
    for (;;) {
        const cVerdict verdict = JudgePosition(board.data(), ballActive);
        if (verdict.kind == cVerdict::eKind::Solved) return slides;
        if (verdict.kind != cVerdict::eKind::Solvable) return -1;
        const std::string after = Push(board, verdict.pushBall, verdict.direction);
        if (after == board) return -1; // a hint must move a piece
        const cVerdict next = JudgePosition(after.data(), verdict.pushBall);
        const int leftAfter = next.kind == cVerdict::eKind::Solved ? 0 : next.slidesLeft;
        EXPECT_EQ(verdict.slidesLeft - 1, leftAfter) << "each hint brings the end one slide nearer";
        board = after;
        ballActive = verdict.pushBall;
        ++slides;
    }
}

} // namespace

TEST(PositionJudge, VerdictAndNextStep)
{
    using K = cVerdict::eKind;
    struct Case {
        const char* name;
        std::string board;
        bool ballActive;
        K kind;
        bool pushBall = true;
        eAction direction = eAction::Left;
        int slidesLeft = 0;
    } cases[] = {
        {"trap start", kTrap, true, K::Solvable, true, eAction::Right, 2},
        {"trap start, crate active: switch to the ball", kTrap, false, K::Solvable, true, eAction::Right, 2},
        {"ball beside the crate", Push(kTrap, true, eAction::Right), true, K::Solvable, true, eAction::Down, 1},
        {"crate pushed right", Push(kTrap, false, eAction::Right), false, K::DeadEnd},
        {"crate pushed left", Push(kTrap, false, eAction::Left), true, K::DeadEnd},
        {"crate first, ball active: switch to the crate", kBlocked, true, K::Solvable, false, eAction::Down, 2},
        {"crate first, crate active", kBlocked, false, K::Solvable, false, eAction::Down, 2},
        {"either first, ball active", kEitherFirst, true, K::Solvable, true, eAction::Down, 3},
        {"either first, crate active: no switch", kEitherFirst, false, K::Solvable, false, eAction::Down, 3},
        {"no flame left", Push(Push(kTrap, true, eAction::Right), true, eAction::Down), true, K::Solved},
        {"two balls", Walled({"#BB.F", "#C"}), true, K::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cVerdict verdict = JudgePosition(c.board.data(), c.ballActive);
        EXPECT_EQ(c.kind, verdict.kind);
        if (c.kind != K::Solvable) continue;
        EXPECT_EQ(c.pushBall, verdict.pushBall);
        EXPECT_EQ(c.direction, verdict.direction);
        EXPECT_EQ(c.slidesLeft, verdict.slidesLeft);
    }
}

TEST(PositionJudge, ALevelTooLargeForTheBudgetIsUnknown)
{
    cSolveOptions options;
    options.maxStates = 50;
    EXPECT_EQ(cVerdict::eKind::Unknown, JudgePosition(kOneWay.data(), true, options).kind);
}

TEST(PositionJudge, HintsFollowedStepByStepSolveInTheFewestSlides)
{
    EXPECT_EQ(24, FollowHints(kOneWay, true));
    EXPECT_EQ(24, FollowHints(kOneWay, false));
    // After a detour of the crate that is not a trap, the hints still lead
    // to the end, in as many slides as the solver says are left.
    const std::string detour = Push(kOneWay, false, eAction::Left);
    ASSERT_NE(detour, kOneWay);
    const cVerdict fromDetour = JudgePosition(detour.data(), false);
    ASSERT_EQ(cVerdict::eKind::Solvable, fromDetour.kind);
    EXPECT_EQ(fromDetour.slidesLeft, FollowHints(detour, false));
}

TEST(PositionJudge, WorkerGivesTheVerdictOfTheLastPositionStarted)
{
    cPositionJudge judge(200'000);
    EXPECT_FALSE(judge.Ready());
    // A long search, then at once another position: only the second answers.
    judge.Start(kOneWay.data(), true);
    const std::string dead = Push(kTrap, false, eAction::Right);
    judge.Start(dead.data(), false);
    for (int i = 0; i < 5000 && !judge.Ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(judge.Ready());
    EXPECT_EQ(cVerdict::eKind::DeadEnd, judge.Verdict().kind);
    EXPECT_EQ(dead, std::string(judge.Board(), kBoardSize));
    // Stopped before its answer, a search gives none.
    judge.Start(kOneWay.data(), true);
    judge.Stop();
    if (!judge.Ready()) {
        EXPECT_EQ(cVerdict::eKind::Stopped, judge.Verdict().kind);
    }
}
