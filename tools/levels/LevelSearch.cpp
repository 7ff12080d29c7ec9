// calbra-level-search: proposes level designs whose shortest solutions are
// long, for the level designer to pick from and polish.
//
// It anneals random boards: starting from random walls, flames and pieces
// in a region of the board, it changes one thing at a time (a wall, a
// flame, a piece) and keeps changes that keep the level solvable and its
// shortest solution long. A last pass removes every wall and flame that
// does not shorten the solution, so what is left all matters. The designs
// are printed in the notation of the design files.
//
// With a template (a design file whose first level gives the walls), the
// walls stay as drawn and only the pieces and flames are placed.
#include "Level.h"
#include "LevelText.h"
#include "Random.h"
#include "Solver.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char kUsage[] =
    "Usage: calbra-level-search [options]\n"
    "  --seed N           random seed (default 1)\n"
    "  --count N          designs to print (default 1)\n"
    "  --steps N          changes tried per design (default 3000)\n"
    "  --region C R W H   play area: W x H tiles from column C, row R; walls around it (default 0 0 16 12)\n"
    "  --flames MIN MAX   number of flames (default 2 6)\n"
    "  --walls PERCENT    walls in the starting board (default 20)\n"
    "  --switches N       at least N switches in the shortest solution (default 1)\n"
    "  --max-length N     stop improving beyond N moves (default 40)\n"
    "  --keep-walls       do not remove walls that do not matter\n"
    "  --template FILE    keep the walls of the first level of a design file\n";

struct cSettings {
    unsigned seed = 1;
    int count = 1;
    int steps = 3000;
    int column = 0, row = 0, width = 16, height = 12;
    int minFlames = 2, maxFlames = 6;
    int wallPercent = 20;
    int minSwitches = 1;
    int maxLength = 40;
    bool keepWalls = false;
    std::string walls; // the template's record; empty without one
};

cSettings settings;

bool InRegion(int tile)
{
    int c = tile % kBoardColumns, r = tile / kBoardColumns;
    return c >= settings.column && c < settings.column + settings.width && r >= settings.row &&
           r < settings.row + settings.height;
}

int RandomRegionTile()
{
    return settings.column + RandomBelow(settings.width) + kBoardColumns * (settings.row + RandomBelow(settings.height));
}

int Count(const std::string& record, char tile)
{
    int n = 0;
    for (char c : record) n += c == tile;
    return n;
}

// The quality of a design: its shortest solution length, or -1 when it is
// unsolvable, unfit or short of switches.
struct cScore {
    int value = -1;
    cSolution solution;
};

cScore Score(const std::string& record)
{
    cScore score;
    cSolveOptions options;
    options.maxStates = 300000;
    score.solution = SolveLevel(record.data(), options);
    if (score.solution.status != eSolveStatus::Solved) return score;
    if (score.solution.Switches() < settings.minSwitches) return score;
    score.value = std::min(score.solution.Length(), settings.maxLength);
    return score;
}

std::string RandomBoard()
{
    std::string record(kBoardSize, 'W');
    for (int i = 0; i < kBoardSize; ++i) {
        if (!settings.walls.empty()) record[i] = settings.walls[i] == 'W' ? 'W' : 'V';
        else if (InRegion(i)) record[i] = RandomBelow(100) < settings.wallPercent ? 'W' : 'V';
    }
    int flames = settings.minFlames + RandomBelow(settings.maxFlames - settings.minFlames + 1);
    for (char piece : std::string("BC") + std::string(flames, 'F')) {
        int tile;
        do tile = RandomRegionTile();
        while (record[tile] != 'V');
        record[tile] = piece;
    }
    return record;
}

// One random change that keeps the board fit for play.
std::string Mutate(std::string record)
{
    int tile = RandomRegionTile();
    char& at = record[tile];
    switch (settings.walls.empty() ? RandomBelow(6) : 2 + RandomBelow(4)) {
    case 0: case 1: // a wall comes or goes
        if (at == 'W') at = 'V';
        else if (at == 'V') at = 'W';
        break;
    case 2: case 3: { // a piece or a flame moves to an empty tile
        if (at != 'V') break;
        std::vector<int> movable;
        for (int i = 0; i < kBoardSize; ++i)
            if (record[i] == 'B' || record[i] == 'C' || record[i] == 'F') movable.push_back(i);
        int from = movable[RandomBelow(static_cast<int>(movable.size()))];
        at = record[from];
        record[from] = 'V';
        break;
    }
    case 4: // a flame more
        if (at == 'V' && Count(record, 'F') < settings.maxFlames) at = 'F';
        break;
    default: // a flame less
        if (at == 'F' && Count(record, 'F') > settings.minFlames) at = 'V';
        break;
    }
    return record;
}

// Removes walls and flames that do not shorten the solution.
std::string Simplify(std::string record, int length)
{
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = 0; i < kBoardSize; ++i) {
            if (!InRegion(i)) continue;
            if (record[i] == 'W' && (settings.keepWalls || !settings.walls.empty())) continue;
            if (record[i] != 'W' && !(record[i] == 'F' && Count(record, 'F') > settings.minFlames)) continue;
            std::string simpler = record;
            simpler[i] = 'V';
            if (Score(simpler).value >= length) {
                record = simpler;
                changed = true;
            }
        }
    }
    return record;
}

std::string Search()
{
    std::string current;
    cScore score;
    do {
        current = RandomBoard();
        score = Score(current);
    } while (score.value < 0);
    std::string best = current;
    int bestValue = score.value;
    for (int step = 0; step < settings.steps && bestValue < settings.maxLength; ++step) {
        std::string next = Mutate(current);
        if (next == current) continue;
        cScore nextScore = Score(next);
        if (nextScore.value < 0) continue;
        // Accept worse designs now and then, less often as the search cools.
        double temperature = 2.0 * (1.0 - static_cast<double>(step) / settings.steps) + 0.05;
        double chance = std::exp((nextScore.value - score.value) / temperature);
        if (nextScore.value >= score.value || RandomBelow(10000) < chance * 10000) {
            current = next;
            score = nextScore;
            if (score.value > bestValue) {
                best = current;
                bestValue = score.value;
            }
        }
    }
    return Simplify(best, bestValue);
}

bool ParseArguments(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto take = [&](int& value) {
            if (i + 1 >= argc) return false;
            value = std::atoi(argv[++i]);
            return true;
        };
        int seed = 0;
        bool ok = true;
        if (arg == "--seed") ok = take(seed), settings.seed = static_cast<unsigned>(seed);
        else if (arg == "--count") ok = take(settings.count);
        else if (arg == "--steps") ok = take(settings.steps);
        else if (arg == "--region")
            ok = take(settings.column) && take(settings.row) && take(settings.width) && take(settings.height);
        else if (arg == "--flames") ok = take(settings.minFlames) && take(settings.maxFlames);
        else if (arg == "--walls") ok = take(settings.wallPercent);
        else if (arg == "--switches") ok = take(settings.minSwitches);
        else if (arg == "--max-length") ok = take(settings.maxLength);
        else if (arg == "--keep-walls") settings.keepWalls = true;
        else if (arg == "--template" && i + 1 < argc) {
            std::ifstream in(argv[++i], std::ios::binary);
            std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            cDesignFile file = ParseDesigns(text);
            if (file.levels.empty()) return false;
            settings.walls = file.levels[0].record;
        }
        else ok = false;
        if (!ok) return false;
    }
    return settings.width > 0 && settings.height > 0 && settings.column >= 0 && settings.row >= 0 &&
           settings.column + settings.width <= kBoardColumns && settings.row + settings.height <= kBoardRows &&
           settings.width * settings.height >= settings.maxFlames + 2 && settings.minFlames >= 1 &&
           settings.maxFlames >= settings.minFlames;
}

} // namespace

int main(int argc, char** argv)
{
    if (!ParseArguments(argc, argv)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    SRand(settings.seed);
    for (int n = 0; n < settings.count; ++n) {
        std::string design = Search();
        cSolution solution = SolveLevel(design.data());
        cSolveOptions pushes;
        pushes.freeSwitches = true;
        cSolution fewestPushes = SolveLevel(design.data(), pushes);
        std::printf("level: seed %u design %d\n%s", settings.seed, n, DesignGrid(design).c_str());
        std::printf("; %d moves (%d pushes, %d switches), fewest pushes %d, %zu states: %s\n\n", solution.Length(),
                    solution.Pushes(), solution.Switches(), fewestPushes.Pushes(), solution.states,
                    FormatActions(solution.actions).c_str());
        std::fflush(stdout);
    }
    return 0;
}
