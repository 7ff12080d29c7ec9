// SPDX-License-Identifier: GPL-3.0-or-later
// A search that makes levels: the level-search tool and the game's fresh
// levels both grow their designs here, with the solver as the judge.
//
// It anneals boards: starting from a board of the chosen shape with random
// flames and pieces, it changes one thing at a time (a wall, a flame, a
// piece) and keeps a change when the level stays solvable and does not get
// much worse, accepting worse levels less often as the search cools.
//
// Without an aimed difficulty a level is judged on what makes a sliding
// puzzle hard, from a search of every position it can reach
// (AnalyseLevel): a long shortest solution, few distinct shortest
// solutions, traps, the crate needed as a stopper, the flames put out in
// an order that every shortest solution keeps.
//
// With an aimed difficulty (a band of the figure in Difficulty.h) a level
// scores first by how far its figure lies outside the band, above or below,
// then by planning rather than length: traps, the crate needed, a single
// road, and few slides.
//
// A design that has the walls of a level it was told to avoid (or of one
// it made before), or whose shortest solution has the same shape (the same
// keys, up to a mirror image of the board), is rejected.
//
// Everything follows from the seed: the same settings give the same levels.
#pragma once
#include "Solver.h"

#include <cstdint>
#include <set>
#include <stop_token>
#include <string>

enum class eBoardShape {
    Scatter,   // scattered walls in the region, a solid frame around it
    Rooms,     // rooms and corridors: wall lines with doors
    Symmetric, // walls mirrored left to right
    Open,      // the whole board, few walls: the edge stops the pieces
    Sparse,    // few walls in the region
};

// The shape's name as the tool takes it ("scatter", "rooms", ...); false
// when the name is none of them.
bool ParseBoardShape(const std::string& name, eBoardShape& shape);

struct cMakerSettings {
    std::uint64_t seed = 1;
    int steps = 2000;
    int column = 0, row = 0, width = 16, height = 12;
    int minFlames = 2, maxFlames = 6;
    // Walls in the starting board, in percent of the region; -1: the
    // shape's own share.
    int wallPercent = -1;
    int target = 30;
    std::size_t maxStates = 150000;
    bool traps = false;
    bool crate = false;
    bool keepWalls = false;
    eBoardShape shape = eBoardShape::Scatter;
    // The template's record (walls kept); empty without one.
    std::string walls;
    // The aimed band of the difficulty figure; none when minDifficulty < 0.
    double minDifficulty = -1, maxDifficulty = -1;
    // Slides beyond which an aimed level loses score (0: no limit).
    int maxSlides = 0;
    // An aimed search ends at the first design in the band that has a trap
    // or needs the crate, once it has tried kFirstInBandSteps changes: the
    // game's fresh levels, which must come quickly.
    bool firstInBand = false;
};
constexpr int kFirstInBandSteps = 30;

// Limits of the settings the maker accepts.
constexpr int kMaxMakerFlames = 40;
constexpr int kMaxWallPercent = 60;
constexpr int kMaxTarget = 200;
constexpr int kMaxSteps = 10'000'000;
constexpr std::size_t kMaxMakerStates = 20'000'000;

// Why the settings cannot be met (a region off the board, more flames
// than free tiles, too many walls ...), or an empty text when they can.
std::string SettingsProblem(const cMakerSettings& settings);

struct cMadeLevel {
    std::string record; // empty when no solvable start was found
    cLevelFigures figures;
    double score = 0;
};

class cLevelMaker {
public:
    explicit cLevelMaker(const cMakerSettings& settings);

    // Rejects later designs with this level's walls or solution shape (of
    // a shortest solution the plain search finds; with figures, of theirs).
    void Avoid(const std::string& record);
    void Avoid(const std::string& record, const cLevelFigures& figures);

    // Design n of the seed, which is then avoided too. The search ends
    // early, with an empty record, once a stop is requested.
    cMadeLevel Make(int n, std::stop_token stop = {});

    // The level's figure lies in the aimed band.
    bool InBand(const cLevelFigures& figures) const;

private:
    cMakerSettings settings;
    std::set<std::string> knownWalls;
    std::set<std::string> knownShapes;

    struct cJudged;
    class cRun;
};

// The walls of a record, every other tile as floor.
std::string WallsOf(const std::string& record);
// The shape of a solution: its keys, the same for the mirror images of the
// board (left and right swapped, up and down swapped, or both).
std::string SolutionShape(const std::vector<eAction>& actions);
