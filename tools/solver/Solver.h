// Shortest solutions of Calbra levels.
//
// The search plays the game's own rules: every push is stepped through
// cLevel::Move on a board loaded with cLevel::Load, exactly as the playing
// screen moves a piece, so there is no second copy of the rules here.
//
// A solution is the sequence of keys the player presses: the four arrows and
// the piece switch (Enter or Space). Its length is the number of presses. A
// push that leaves the board as it was (the piece stands against an obstacle)
// is never part of a shortest solution and is not searched.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Left and Right run towards lower and higher columns, Up and Down towards
// lower and higher rows: the game's arrow keys.
enum class eAction : std::uint8_t { Left, Up, Right, Down, Switch };

struct cSolveOptions {
    // false: fewest key presses (pushes plus switches).
    // true: fewest pushes, switches cost nothing.
    bool freeSwitches = false;
    // The search gives up (eSolveStatus::TooLarge) beyond this many states.
    std::size_t maxStates = 4'000'000;
};

enum class eSolveStatus {
    Solved,     // actions holds a shortest solution
    Unsolvable, // every reachable position was searched; none is solved
    Unfit,      // not one ball, one crate and at least one flame; see problem
    TooLarge,   // maxStates reached before an answer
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

// Plays actions on a record as the game does: frames of frameMilliseconds at
// the game's speed, a switch only while no piece moves. True when the last
// action leaves no flame burning and none went out before it.
bool ReplaySolves(const char* record, const std::vector<eAction>& actions, int frameMilliseconds = 16);

// "left", "up", "right", "down", "switch".
const char* ActionName(eAction action);
// The names separated by single spaces.
std::string FormatActions(const std::vector<eAction>& actions);
