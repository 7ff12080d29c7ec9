// SPDX-License-Identifier: GPL-3.0-or-later
// Shortest solutions of Calbra levels, and the figures that tell how hard a
// level is.
//
// The search plays the game's own rules: every push is stepped through
// cLevel::Move on the level's board, exactly as the playing screen moves a
// piece, so there is no second copy of the rules here.
//
// A solution is the sequence of keys the player presses: the four arrows and
// the piece switch (Enter or Space). Its length is the number of presses. A
// push that leaves the board as it was (the piece stands against an obstacle)
// is never part of a shortest solution and is not searched.
#pragma once
#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

// Left and Right run towards lower and higher columns, Up and Down towards
// lower and higher rows: the game's arrow keys.
enum class eAction : std::uint8_t { Left, Up, Right, Down, Switch };

// Kinds of stops and moves a search can be told to leave out, to tell
// whether a level needs them (it cannot be solved without them).
enum eStopKind : unsigned {
    kStopAtWall = 1u << 0,          // a piece stops against a wall
    kStopAtEdge = 1u << 1,          // a piece stops at the board's edge
    kBallStopsOnCrate = 1u << 2,    // the ball stops against the crate
    kBallStopsOnMovedCrate = 1u << 3, // ... against the crate away from its start
    kCrateStopsOnFlame = 1u << 4,   // a flame stops the crate
    kCrateStopsOnBall = 1u << 5,    // the crate stops against the ball
    kSeveralFlamesInOneRoll = 1u << 6, // one roll puts out two flames or more
    kSwitchPieces = 1u << 7,        // the switch (so the crate never moves)
};

struct cSolveOptions {
    // false: fewest key presses (pushes plus switches).
    // true: fewest pushes, switches cost nothing.
    bool freeSwitches = false;
    // The search gives up (eSolveStatus::TooLarge) beyond this many states.
    std::size_t maxStates = 4'000'000;
    // eStopKind bits: SolveLevel makes no move of these kinds (the analysis
    // always plays every move).
    unsigned forbidden = 0;
    // A search checks this token at every position it expands and ends with
    // eSolveStatus::Cancelled once a stop is requested, so that a search
    // whose answer is no longer wanted stops within a few milliseconds. The
    // default token never asks to stop.
    std::stop_token stop;
};

enum class eSolveStatus {
    Solved,     // actions holds a shortest solution
    Unsolvable, // every reachable position was searched; none is solved
    Unfit,      // not one ball, one crate and at least one flame; see problem
    TooLarge,   // maxStates reached before an answer
    Cancelled,  // the options' stop token asked the search to stop
};

struct cSolution {
    eSolveStatus status = eSolveStatus::Unsolvable;
    std::vector<eAction> actions;
    // Distinct positions (pieces, burning flames, active piece) reached.
    std::size_t states = 0;
    std::string problem;

    int Length() const { return static_cast<int>(actions.size()); }
    int Switches() const;
    int Pushes() const { return Length() - Switches(); }
};

// Why a 192-byte level record is not fit for play ("no ball", "2 crates",
// "no flame" ...), or an empty text when it holds exactly one ball, exactly
// one crate and at least one flame.
std::string UnfitReason(const char* record);

// Searches a shortest solution of a 192-byte level record, breadth first.
cSolution SolveLevel(const char* record, const cSolveOptions& options = {});

// What a search of every position reachable from a level's start tells
// about it. A position is where both pieces stand and which flames burn;
// which piece is active does not count, since a switch is always allowed.
struct cLevelFigures {
    eSolveStatus status = eSolveStatus::Unsolvable;
    std::string problem; // why the level is unfit, as UnfitReason says
    // A shortest solution in key presses (pushes plus switches).
    std::vector<eAction> actions;
    int moves = -1;
    // The fewest pushes (slides) of any solution, switches costing nothing.
    int fewestPushes = -1;
    // Flames on the board.
    int flames = 0;
    // Positions reachable from the start, the start included, and those of
    // them from which the level can no longer be solved (traps).
    std::size_t positions = 0;
    std::size_t deadPositions = 0;
    // Distinct key sequences of the shortest length that solve the level;
    // saturates at the largest value the type holds.
    std::uint64_t shortestSolutions = 0;
    // Every shortest solution pushes the crate at least once.
    bool crateInEveryShortest = false;
    // No solution at all leaves the crate where it starts.
    bool crateNeeded = false;
    // Pushes of the shortest solution above that put out at least one flame.
    int flamePushes = 0;
    // The flames go out in at least two pushes, and every shortest solution
    // puts them out in the same groups and in the same order.
    bool flameOrderForced = false;
    // A random player's expected key presses to solve it (Difficulty.h).
    double randomKeys = 0;
    // How hard it is for a person (DifficultyFigure); -1 when unknown.
    double difficulty = -1;
};

// Searches every position reachable from the start of a 192-byte level
// record (up to options.maxStates positions, counting each with either piece
// active) and gives its figures. With status TooLarge the figures are
// unknown (-1 and 0), and likewise with Cancelled; with Unsolvable every
// position is dead.
cLevelFigures AnalyseLevel(const char* record, const cSolveOptions& options = {});

// The figures in one line, for authors: "23 moves (18 slides, 4 switches),
// 7 flames, 1234 positions, 56 dead, 3 shortest solutions" followed by
// ", crate in every shortest", ", crate needed" and ", flame order forced"
// where they hold, and last ", difficulty 4.2". Only the status for a level that has no answer.
std::string FormatFigures(const cLevelFigures& figures);

// Plays actions on a record as the game does: frames of frameMilliseconds at
// the game's speed, a switch only while no piece moves. True when the last
// action leaves no flame burning and none went out before it.
bool ReplaySolves(const char* record, const std::vector<eAction>& actions, int frameMilliseconds = 16);

// "left", "up", "right", "down", "switch".
const char* ActionName(eAction action);
// The names separated by single spaces.
std::string FormatActions(const std::vector<eAction>& actions);
