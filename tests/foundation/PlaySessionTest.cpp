// SPDX-License-Identifier: GPL-3.0-or-later
// The play session without a window: pushes, switches, restarts and undo on
// a level, the move count, what a frame of a slide reports, the best-count
// search and its end, and the level's own snapshot and restore.
#include "BoardText.h"
#include "Level.h"
#include "PlaySession.h"
#include "Solver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A level and its pieces, played through a session as the playing screen does.
struct Table {
    cLevel level;
    cVec2 ball, crate;
    cPlaySession session{level, ball, crate};

    explicit Table(const std::string& board, std::size_t searchStates = cPlaySession::kBestSearchStates)
    {
        level.Load(board.data(), ball, crate);
        session.bestSearchStates = searchStates;
        session.Begin();
    }

    // Frames of ms milliseconds until the piece rests; what each reported.
    std::vector<cSlideStep> Settle(int ms = 15)
    {
        std::vector<cSlideStep> steps;
        for (int i = 0; i < 500 && session.Sliding(); ++i) steps.push_back(session.Slide(ms));
        return steps;
    }

    // Keys as letters: L U R D pushes (then frames until rest), E switch,
    // 2 restart, u undo, y redo.
    void Play(const std::string& keys)
    {
        for (char key : keys) {
            switch (key) {
            case 'L': session.Push(-1, 0); break;
            case 'U': session.Push(0, -1); break;
            case 'R': session.Push(1, 0); break;
            case 'D': session.Push(0, 1); break;
            case 'E': session.Switch(); break;
            case '2': session.Restart(); break;
            case 'u': session.Undo(); break;
            case 'y': session.Redo(); break;
            default: ADD_FAILURE() << "unknown key " << key;
            }
            Settle();
        }
    }

    bool WaitForBestSearch() const
    {
        for (int i = 0; i < 2000 && !session.BestSearchDone(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return session.BestSearchDone();
    }

    // Frames of the screen (Update) until the condition holds, or false.
    template <class Condition>
    bool WaitFor(Condition condition, int milliseconds = 4000)
    {
        for (int i = 0; i < milliseconds; ++i) {
            session.Update();
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // H, then frames until the hint shows; the hint's state.
    cPlaySession::eHint AskHint()
    {
        session.AskHint();
        WaitFor([this] { return session.Hint() != cPlaySession::eHint::Thinking; });
        return session.Hint();
    }
};

std::string Flames(const cFlameNode* node)
{
    std::ostringstream out;
    for (; node; node = node->next) out << " " << int(node->col) << "," << int(node->row);
    return out.str();
}

// Everything undo must bring back, as text, so that a difference shows.
std::string StateOf(const Table& t)
{
    std::ostringstream out;
    out << std::string(t.level.board, kBoardSize) << "\nball " << t.ball.x << "," << t.ball.y << " crate "
        << t.crate.x << "," << t.crate.y << " active " << int(t.level.ballActive) << " flames "
        << int(t.level.flameCount) << ":" << Flames(t.level.flames) << " out:" << Flames(t.level.putOut) << " moves "
        << t.session.MoveCount();
    return out.str();
}

// Ball at (1, 1) with two flames on its row before a wall; the crate below.
const std::string kUndoLevel = BoardText({"................",
                                          ".B..F.F.W.......",
                                          "................",
                                          ".C..............",
                                          "...............F"});

} // namespace

// ---------------------------------------------------------------------------
// The level's snapshot

TEST(LevelSnapshot, RestoresTheBoardTheActivePieceAndBothListsInTheirOrder)
{
    // Flames put out in an order that is not reading order: the put-out
    // list keeps rows ascending, the newest first within a row.
    cLevel level;
    cVec2 ball, crate;
    level.Load(BoardText({"F.F.F...........", "B.......C......F", "F..............."}).data(), ball, crate);
    level.ClearTileAt(ball);
    while (!(level.Move(ball, 0, -1, {kSlideSpeed, kSlideSpeed}, 15) & cLevel::kStopped)) {}
    level.ClearTileAt(ball);
    while (!(level.Move(ball, 1, 0, {kSlideSpeed, kSlideSpeed}, 15) & cLevel::kStopped)) {}
    level.ballActive = 0;
    cLevelSnapshot snapshot;
    level.Snapshot(snapshot);
    const std::string board(level.board, kBoardSize);
    const std::string burning = Flames(level.flames), putOut = Flames(level.putOut);
    ASSERT_EQ(" 4,0 2,0 0,0", putOut);

    cLevel other;
    other.Load(BoardText({"B.C.F"}).data(), ball, crate);
    other.Restore(snapshot);
    EXPECT_EQ(board, std::string(other.board, kBoardSize));
    EXPECT_EQ(burning, Flames(other.flames));
    EXPECT_EQ(putOut, Flames(other.putOut));
    EXPECT_EQ(2, other.flameCount);
    EXPECT_EQ(0, other.ballActive);
}

// ---------------------------------------------------------------------------
// Undo and restart

struct UndoCase {
    const char* name;
    const char* before; // keys played before the state that must come back
    const char* after;  // keys played after it, undo included
};

void PrintTo(const UndoCase& c, std::ostream* out) { *out << c.name; }

class SessionUndo : public ::testing::TestWithParam<UndoCase> {};

TEST_P(SessionUndo, BringsBackTheBoardThePiecesTheFlamesTheActivePieceAndTheCount)
{
    const UndoCase& c = GetParam();
    Table table(kUndoLevel);
    table.Play(c.before);
    const std::string expected = StateOf(table);
    table.Play(c.after);
    EXPECT_EQ(StateOf(table), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionUndo,
    ::testing::Values(UndoCase{"a slide", "", "Du"},
                      UndoCase{"a switch", "D", "Eu"},
                      UndoCase{"a slide of the crate after a switch", "E", "Ru"},
                      UndoCase{"a slide that put out two flames", "", "Ru"},
                      UndoCase{"every step back to the start", "", "RDERLEuuuuuu"},
                      UndoCase{"more presses than steps stop at the start", "", "RDuuuuu"},
                      UndoCase{"a blocked push leaves the slide before it to undo", "", "DDu"},
                      UndoCase{"a restart is taken back", "RD", "2u"},
                      UndoCase{"after a restart, back through it to the start", "", "RD2uuu"},
                      UndoCase{"at the level's start nothing happens", "", "u"},
                      UndoCase{"a restart at the level's start is nothing to take back", "", "2u"},
                      UndoCase{"a restart gives the level as it began", "", "ERDLE2"}),
    [](const ::testing::TestParamInfo<UndoCase>& info) { return "case" + std::to_string(info.index); });

TEST(PlaySession, NothingButTheSlideActsWhileAPieceSlides)
{
    Table table(kUndoLevel);
    ASSERT_TRUE(table.session.Push(1, 0));
    table.session.Slide(150); // three tiles: the first flame is out, the ball still rolls
    ASSERT_TRUE(table.session.Sliding());
    const std::string rolling = StateOf(table);
    EXPECT_FALSE(table.session.Push(0, 1));
    EXPECT_FALSE(table.session.Switch());
    EXPECT_FALSE(table.session.Restart());
    EXPECT_FALSE(table.session.Undo());
    EXPECT_EQ(StateOf(table), rolling);
    table.Settle();
    EXPECT_EQ(1, table.level.flameCount);
    EXPECT_EQ(1u, table.session.HistorySize());
}

TEST(PlaySession, ALevelBegunAgainHasNothingToUndo)
{
    Table table(kUndoLevel);
    table.Play("RDE");
    table.level.Load(BoardText({"B.F.............", "C..............."}).data(), table.ball, table.crate);
    table.session.Begin();
    const std::string start = StateOf(table);
    EXPECT_EQ(0, table.session.MoveCount());
    EXPECT_EQ(0u, table.session.HistorySize());
    EXPECT_FALSE(table.session.Undo());
    // And the restart goes back to this level's start, not the other's.
    table.Play("D2");
    EXPECT_EQ(StateOf(table), start);
}

// ---------------------------------------------------------------------------
// The move count and what a slide reports

TEST(PlaySession, TheCountHoldsSlidesThatMovedAPieceAndFollowsUndoAndRestart)
{
    Table table(kUndoLevel);
    const std::pair<const char*, int> steps[] = {
        {"U", 1},   // the ball from row 1 to row 0
        {"UUL", 2}, // two pushes against the board's edge, then one that travels
        {"E", 2},   // a switch is not a slide
        {"U", 3},   // the crate: from row 3 to row 0
        {"u", 2},
        {"2", 0},
        {"u", 2},
    };
    for (auto [keys, count] : steps) {
        table.Play(keys);
        EXPECT_EQ(table.session.MoveCount(), count) << "after " << keys;
    }
}

TEST(PlaySession, EachFrameOfASlideReportsTheFlamesPutOutAndHowItEnded)
{
    Table table(kUndoLevel);
    table.session.Push(1, 0);
    const std::vector<cSlideStep> steps = table.Settle(50);
    // 50 ms is one tile a frame: the flames at columns 4 and 6 go out in
    // the third and the fifth frame; the ball reaches column 7 in the sixth
    // and rests there, before the wall, in the seventh.
    ASSERT_EQ(7u, steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const cSlideStep& step = steps[i];
        const int expectedOut = i == 2 || i == 4 ? 1 : 0;
        ASSERT_EQ(expectedOut, step.putOutCount) << "frame " << i;
        EXPECT_EQ(expectedOut != 0, (step.result & cLevel::kFlamePutOut) != 0) << "frame " << i;
        if (expectedOut) {
            EXPECT_EQ(i == 2 ? 4 : 6, step.putOut[0].col);
        }
        EXPECT_EQ(i == 6, step.stopped) << "frame " << i;
        EXPECT_EQ(i == 6, step.counted) << "frame " << i;
        EXPECT_FALSE(step.solved) << "the flame in the corner burns on";
    }
    // A push against the wall: stops at once, counts nothing, leaves no step.
    table.session.Push(1, 0);
    const cSlideStep blocked = table.session.Slide(15);
    EXPECT_TRUE(blocked.stopped);
    EXPECT_FALSE(blocked.counted);
    EXPECT_EQ(1u, table.session.HistorySize());
    // One frame that puts out two flames reports both.
    Table wide(kUndoLevel);
    wide.session.Push(1, 0);
    const cSlideStep both = wide.session.Slide(2000);
    EXPECT_TRUE(both.stopped);
    ASSERT_EQ(2, both.putOutCount);
}

// ---------------------------------------------------------------------------
// The best count

TEST(PlaySession, TheBestCountIsTheSolversFewestPushesAndSolvingWithinItIsReported)
{
    // Flames at (4, 1) and (6, 1): one push right solves it.
    const std::string level = BoardText({"................", ".B..F.F.W.......", "................", ".C.............."});
    cSolveOptions options;
    options.freeSwitches = true;
    ASSERT_EQ(SolveLevel(level.data(), options).Pushes(), 1);
    for (const char* keys : {"", "ED"}) {
        Table table(level);
        ASSERT_TRUE(table.WaitForBestSearch());
        EXPECT_EQ(table.session.BestCount(), 1);
        table.Play(keys);
        table.Play(keys[0] ? "E" : "");
        table.session.Push(1, 0);
        const std::vector<cSlideStep> steps = table.Settle();
        int out = 0, within = 0;
        for (const cSlideStep& step : steps) {
            out += step.putOutCount;
            within += step.solvedWithinBest;
        }
        EXPECT_EQ(2, out);
        EXPECT_TRUE(steps.back().solved);
        // Only the frame of the last flame, and only within the best count.
        EXPECT_EQ(keys[0] ? 0 : 1, within) << "after '" << keys << "'";
    }
}

TEST(PlaySession, ASearchThatRunsOutOfPositionsGivesNoBest)
{
    Table table(kUndoLevel, 1);
    ASSERT_TRUE(table.WaitForBestSearch());
    EXPECT_EQ(table.session.BestCount(), -1);
}

TEST(PlaySession, ALevelLeftMidSearchStopsItsSearchAtOnce)
{
    // Many flames on an open board, one of them walled in: the search would
    // visit every position up to its budget, far longer than this test.
    const std::string endless = BoardText({"F#.F....F....F..", "#...............", "..F....F....F...",
                                           ".B..............", "....F....F....F.", "................",
                                           "..F....F....F...", "................", "....F....F....F.",
                                           "................", "..F....F.....C..", "................"});
    const auto started = std::chrono::steady_clock::now();
    {
        Table table(endless, 50'000'000);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(table.session.BestSearchDone());
        // A new level ends the old search before starting its own.
        table.level.Load(kUndoLevel.data(), table.ball, table.crate);
        table.session.Begin();
        EXPECT_TRUE(table.WaitForBestSearch());
        EXPECT_GT(table.session.BestCount(), 0);
        table.level.Load(endless.data(), table.ball, table.crate);
        table.session.Begin();
        EXPECT_FALSE(table.session.BestSearchDone());
        // The session goes with its search still running: it stops it and
        // waits for its thread.
    }
    // Far under what the searches would have taken; generous for a slow
    // machine, the point is that nothing ran on to its budget.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// ---------------------------------------------------------------------------
// Redo, the hint, the dead end and the steps a kept level is resumed from

namespace {

// The ball must stop against the crate to go down the shaft to the flame;
// the crate pushed either way can never again stop the ball there.
const std::string kTrapLevel = BoardText({"################", "#B....C..#######", "#####.##########",
                                          "#####F##########", "################", "################",
                                          "################", "################", "################",
                                          "################", "################", "################"});

} // namespace

TEST(PlaySession, RedoReplaysTheStepsTakenBackUntilANewStepDropsThem)
{
    struct Case {
        const char* name;
        const char* played;   // keys whose state must come back
        const char* then;     // undo and redo after them
        std::size_t redoLeft; // steps redo could still bring back
    } cases[] = {
        {"one undo, one redo", "RD", "uy", 0},
        {"several undos, as many redos", "RDER", "uuuyyy", 0},
        {"more redos than undos stop at the last step", "RD", "uuyyyy", 0},
        {"a switch and a restart come back", "RE2", "uuuyyy", 0},
        {"undo after redo", "RDR", "uyuuyy", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table table(kUndoLevel);
        table.Play(c.played);
        const std::string expected = StateOf(table);
        const std::string steps = table.session.Steps();
        table.Play(c.then);
        EXPECT_EQ(StateOf(table), expected);
        EXPECT_EQ(steps, table.session.Steps());
        EXPECT_EQ(c.redoLeft, table.session.RedoSize());
    }
    // A new slide drops what was taken back; so does a switch; a push
    // against an obstacle is no step and keeps it.
    for (const char* newStep : {"L", "E"}) {
        Table table(kUndoLevel);
        table.Play("RDuu");
        ASSERT_EQ(2u, table.session.RedoSize());
        table.Play(newStep);
        EXPECT_EQ(0u, table.session.RedoSize()) << newStep;
        const std::string before = StateOf(table);
        EXPECT_FALSE(table.session.Redo());
        EXPECT_EQ(StateOf(table), before);
    }
    Table blocked(kUndoLevel);
    blocked.Play("RDu");
    blocked.Play("R"); // the ball stands against the wall
    EXPECT_EQ(1u, blocked.session.RedoSize());
    EXPECT_FALSE(blocked.session.Sliding());
}

TEST(PlaySession, HintsFollowedStepByStepSolveTheLevelInTheBestCountAndAreCounted)
{
    for (const char* detour : {"", "E", "RL", "ELRE"}) {
        SCOPED_TRACE(std::string("after '") + detour + "'");
        Table table(kUndoLevel);
        ASSERT_TRUE(table.WaitForBestSearch());
        table.Play(detour);
        const int before = table.session.MoveCount();
        int hints = 0, slidesLeft = -1;
        while (!table.level.IsSolved() && hints < 20) {
            ASSERT_EQ(cPlaySession::eHint::Step, table.AskHint());
            const cVerdict step = table.session.HintStep();
            if (slidesLeft < 0) slidesLeft = step.slidesLeft;
            // Asked again, the same step and no new count.
            ASSERT_EQ(cPlaySession::eHint::Step, table.AskHint());
            EXPECT_EQ(step.direction, table.session.HintStep().direction);
            EXPECT_EQ(++hints, table.session.HintsUsed());
            if (step.pushBall != (table.level.ballActive != 0)) table.Play("E");
            table.Play(std::string(1, "LURD"[static_cast<int>(step.direction)]));
            EXPECT_EQ(cPlaySession::eHint::Idle, table.session.Hint()) << "a step ends the hint";
        }
        EXPECT_TRUE(table.level.IsSolved());
        EXPECT_EQ(slidesLeft, table.session.MoveCount() - before) << "the fewest slides from where the hints began";
        if (!*detour) {
            EXPECT_EQ(table.session.BestCount(), slidesLeft);
        }
    }
}

TEST(PlaySession, ATrapSlideIsADeadEndUntilItIsTakenBack)
{
    Table table(kTrapLevel);
    EXPECT_TRUE(table.WaitFor([&] { return table.session.HintStep().kind == cVerdict::eKind::Solvable; }));
    EXPECT_FALSE(table.session.DeadEnd());
    table.Play("ER"); // the crate to the far end: the ball can no longer stop above the shaft
    EXPECT_TRUE(table.WaitFor([&] { return table.session.DeadEnd(); }));
    EXPECT_EQ(cPlaySession::eHint::DeadEnd, table.AskHint()) << "nothing to hint";
    EXPECT_EQ(0, table.session.HintsUsed());
    table.Play("E");
    EXPECT_TRUE(table.session.DeadEnd()) << "a switch changes nothing of it";
    table.Play("u");
    EXPECT_TRUE(table.session.DeadEnd());
    table.Play("u");
    EXPECT_FALSE(table.session.DeadEnd());
    table.Play("y");
    EXPECT_TRUE(table.WaitFor([&] { return table.session.DeadEnd(); })) << "redone, the trap again";
    table.Play("2");
    EXPECT_FALSE(table.session.DeadEnd()) << "a restart leaves it";
    // With the warning off, nothing judges the positions: no verdict comes.
    Table quiet(kTrapLevel);
    quiet.session.judgeEveryPosition = false;
    quiet.session.Begin();
    quiet.Play("ER");
    EXPECT_FALSE(quiet.WaitFor([&] { return quiet.session.DeadEnd(); }, 200));
}

TEST(PlaySession, StepsPlayedBackBringThePositionAndTheHistoryBack)
{
    const char* const plays[] = {"R", "RDE", "ERu", "RD2L", "RDuuD", "ULEUR"};
    for (const char* keys : plays) {
        SCOPED_TRACE(keys);
        Table left(kUndoLevel);
        left.Play(keys);
        const std::string steps = left.session.Steps();
        Table resumed(kUndoLevel);
        ASSERT_TRUE(resumed.session.Resume(steps, 3));
        EXPECT_EQ(StateOf(resumed), StateOf(left));
        EXPECT_EQ(steps, resumed.session.Steps());
        EXPECT_EQ(3, resumed.session.HintsUsed());
        // Undo goes back through every step to the level's start.
        std::vector<std::string> back, backResumed;
        while (left.session.Undo()) back.push_back(StateOf(left));
        while (resumed.session.Undo()) backResumed.push_back(StateOf(resumed));
        EXPECT_EQ(back, backResumed);
    }
    // A slide under way is not kept: the position before it is.
    Table sliding(kUndoLevel);
    sliding.Play("D");
    sliding.session.Push(1, 0);
    sliding.session.Slide(20);
    EXPECT_EQ("d", sliding.session.Steps());
}

TEST(PlaySession, StepsThatDoNotFitTheLevelLeaveItAtItsStart)
{
    Table fresh(kUndoLevel);
    const std::string start = StateOf(fresh);
    const char* const misfits[] = {
        "rr",  // the second slide moves nothing
        "x",   // a restart with nothing played
        "dq",  // an unknown step
        "ur" "d" "l" "d" "r" "u" "u", // ends against the board's edge
    };
    for (const char* steps : misfits) {
        SCOPED_TRACE(steps);
        Table table(kUndoLevel);
        EXPECT_FALSE(table.session.Resume(steps, 2));
        EXPECT_EQ(StateOf(table), start);
        EXPECT_EQ(0u, table.session.HistorySize());
        EXPECT_EQ(0, table.session.HintsUsed());
    }
    // Steps that solve the level are no level in progress.
    const std::string quick = BoardText({"B.F", "C"});
    Table solved(quick);
    EXPECT_FALSE(solved.session.Resume("r", 0));
    EXPECT_FALSE(solved.level.IsSolved());
}
