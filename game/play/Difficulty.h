// SPDX-License-Identifier: GPL-3.0-or-later
// How hard a level is for a person, as one figure.
//
// Two measures are combined:
//   - a random player: at each key press it picks one of the five keys (four
//     pushes, the switch) at random, each with the same chance; a push
//     against an obstacle is a wasted press. It gives up and restarts the
//     level after kRandomAttemptKeys presses. Its expected number of presses
//     before it solves the level, E, is computed exactly from the graph of
//     positions (no sampling). E grows with the length of the solution, with
//     the traps a random walk falls into and with the positions it can lose
//     itself in, and falls with every other way to win.
//   - the planning a person must do, which a random walk does not see:
//     slides the shortest solution needs (a person plans one slide at a time),
//     switches between the pieces (each switch is a change of plan), the
//     share of dead positions (a trap is a decision that can go wrong) and
//     how few shortest solutions there are (a unique road has to be found;
//     many roads forgive).
//
// The figure, on a scale where the teaching levels lie under 3 and the
// hardest shipped levels near 10:
//
//   D = 0.35 log10 E + 0.15 slides + 0.20 switches
//       + 1.0 dead share - 0.25 log10 shortest solutions
//
// log10 E carries the most weight; the other terms separate levels that a
// random walk finds equally hard (two traps of the same depth, one of which
// asks for a switch) and keep a level hard when its length is made of
// forced, obvious slides less so.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Presses a random player makes in one attempt before it restarts.
constexpr int kRandomAttemptKeys = 200;
// The keys a random player picks from.
constexpr int kRandomPlayerKeys = 5;

// A level's positions as a graph: the moves out of position i lead to
// edgeTarget[edgeStart[i] .. edgeStart[i + 1]), one per key that changes the
// position (a key that changes nothing is not listed); solved[i] marks the
// positions where no flame burns (no move leaves them). Position 0 is the
// start.
struct cPositionGraph {
    const std::vector<std::uint32_t>* edgeStart = nullptr;
    const std::vector<std::uint32_t>* edgeTarget = nullptr;
    const std::vector<std::uint8_t>* solved = nullptr;
    // Optional: true for the positions from which the level can no longer
    // be solved (their chance stays 0, so they are not stepped).
    const std::vector<std::uint8_t>* dead = nullptr;
};

// The random player's expected key presses to solve the level from the
// start, restarts included. Infinite when it cannot solve it within one
// attempt.
double RandomPlayerExpectedKeys(const cPositionGraph& graph);

struct cDifficultyInputs {
    double expectedKeys = 0; // E above
    int slides = 0;          // fewest pushes, switches free
    int switches = 0;        // switches of a shortest solution in key presses
    double deadShare = 0;    // dead positions / positions
    std::uint64_t shortestSolutions = 1;
};

// D above, rounded to one decimal.
double DifficultyFigure(const cDifficultyInputs& inputs);

// The four bands a player or an author picks fresh levels from, easiest
// first: a level belongs to a band when minimum <= D <= maximum.
struct cDifficultyBand {
    const char* name;
    double minimum;
    double maximum;
};
constexpr int kDifficultyBands = 4;
extern const cDifficultyBand kDifficultyBandTable[kDifficultyBands];

// "difficulty 4.2": the figure as calbra-solve prints it.
std::string FormatDifficulty(double figure);
