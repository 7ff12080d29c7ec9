// SPDX-License-Identifier: GPL-3.0-or-later
// Solver speed: positions searched per second on the hardest level of each
// shipped set (the one with the longest shortest solution; the most
// positions searched breaks ties), for both ways of counting a solution,
// and for the full search behind a level's figures (states there are
// positions: either piece active counts once).
//
//   bench-solver [LEVELS_FOLDER]
//
// Prints a table and names the hardest level of all. Times are processor
// time of this process, so other programs running at the same time do not
// make the solver look slower than it is.
#include "Files.h"
#include "Level.h"
#include "Solver.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Each measurement repeats the search for at least this much processor time.
constexpr double kMeasureSeconds = 1.0;

struct cHardest {
    std::string set;
    int index = -1;
    std::string record;
    cSolution solution;
};

bool Harder(const cSolution& a, const cSolution& b)
{
    if (a.Length() != b.Length()) return a.Length() > b.Length();
    return a.states > b.states;
}

void Measure(const cHardest& level, bool freeSwitches)
{
    cSolveOptions options;
    options.freeSwitches = freeSwitches;
    std::size_t states = 0;
    int runs = 0;
    cSolution solution;
    const std::clock_t begin = std::clock();
    double seconds = 0;
    do {
        solution = SolveLevel(level.record.data(), options);
        states += solution.states;
        ++runs;
        seconds = static_cast<double>(std::clock() - begin) / CLOCKS_PER_SEC;
    } while (seconds < kMeasureSeconds);
    std::printf("| %-20s | %5d | %-7s | %6d | %8zu | %5d | %9.2f | %12.0f |\n", level.set.c_str(), level.index,
                freeSwitches ? "pushes" : "moves", freeSwitches ? solution.Pushes() : solution.Length(),
                solution.states, runs, 1000.0 * seconds / runs, states / seconds);
}

// The full search of every reachable position that gives a level's figures,
// as the level search tool runs it for every board it judges.
void MeasureFigures(const cHardest& level)
{
    std::size_t positions = 0;
    int runs = 0;
    cLevelFigures figures;
    const std::clock_t begin = std::clock();
    double seconds = 0;
    do {
        figures = AnalyseLevel(level.record.data());
        positions += figures.positions;
        ++runs;
        seconds = static_cast<double>(std::clock() - begin) / CLOCKS_PER_SEC;
    } while (seconds < kMeasureSeconds);
    std::printf("| %-20s | %5d | %-7s | %6d | %8zu | %5d | %9.2f | %12.0f |\n", level.set.c_str(), level.index,
                "figures", figures.moves, figures.positions, runs, 1000.0 * seconds / runs, positions / seconds);
}

} // namespace

int main(int argc, char** argv)
{
    std::string folder = argc > 1 ? argv[1] : CALBRA_SHIPPED_LEVELS_DIR;
    std::vector<std::string> sets = FindFiles(folder, "*.niv");
    if (sets.empty()) {
        std::fprintf(stderr, "bench-solver: no level set in %s\n", folder.c_str());
        return 1;
    }
    std::vector<cHardest> hardest;
    for (const std::string& name : sets) {
        std::ifstream file(folder + "/" + name, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        cHardest best;
        best.set = name.substr(0, name.size() - 4);
        for (std::size_t at = 0; at + kBoardSize <= bytes.size(); at += kBoardSize) {
            std::string record = bytes.substr(at, kBoardSize);
            cSolution solution = SolveLevel(record.data());
            if (solution.status != eSolveStatus::Solved) continue;
            if (best.index < 0 || Harder(solution, best.solution)) {
                best.index = static_cast<int>(at / kBoardSize);
                best.record = record;
                best.solution = solution;
            }
        }
        if (best.index >= 0) hardest.push_back(best);
    }
    std::size_t top = 0;
    for (std::size_t i = 1; i < hardest.size(); ++i)
        if (Harder(hardest[i].solution, hardest[top].solution)) top = i;

    std::printf("Solver speed on the hardest level of each set (states: positions searched)\n\n");
    std::printf("| %-20s | %5s | %-7s | %6s | %8s | %5s | %9s | %12s |\n", "set", "level", "metric", "length",
                "states", "runs", "ms/solve", "states/s");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|%s|\n", std::string(22, '-').c_str(), std::string(7, '-').c_str(),
                std::string(9, '-').c_str(), std::string(8, '-').c_str(), std::string(10, '-').c_str(),
                std::string(7, '-').c_str(), std::string(11, '-').c_str(), std::string(14, '-').c_str());
    for (const cHardest& level : hardest) {
        Measure(level, false);
        Measure(level, true);
        MeasureFigures(level);
    }
    std::printf("\nHardest of all: %s, level %d, %d moves.\n", hardest[top].set.c_str(), hardest[top].index,
                hardest[top].solution.Length());
    return 0;
}
