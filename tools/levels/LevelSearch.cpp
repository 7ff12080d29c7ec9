// calbra-level-search: proposes level designs for the level designer to pick
// from and polish, with the solver as the judge.
//
// It anneals boards: starting from random walls, flames and pieces in a
// region of the board, it changes one thing at a time (a wall, a flame, a
// piece) and keeps a change when the level stays solvable and does not get
// much worse, accepting worse levels less often as the search cools. A level
// is judged on what makes a sliding puzzle hard, from a search of every
// position it can reach (AnalyseLevel):
//   - a long shortest solution, in slides first and key presses second;
//   - few distinct shortest solutions;
//   - traps: positions reachable from the start from which it can no longer
//     be solved;
//   - the crate needed as a stopper, in every shortest solution;
//   - the flames put out in an order that every shortest solution keeps.
// A last pass removes every wall and flame whose removal does not make the
// level worse, so what is left matters. The designs are printed in the
// notation of the design files with their figures beside them.
//
// Everything follows from the seed: the same arguments print the same bytes.
#include "Level.h"
#include "LevelText.h"
#include "Solver.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char kUsage[] =
    "Usage: calbra-level-search [options]\n"
    "  --seed N           random seed (default 1)\n"
    "  --count N          designs to print (default 1)\n"
    "  --steps N          changes tried per design (default 2000)\n"
    "  --region C R W H   play area: W x H tiles from column C, row R; walls around it (default 0 0 16 12)\n"
    "  --flames MIN MAX   number of flames (default 2 6)\n"
    "  --walls PERCENT    walls in the starting board (default 20)\n"
    "  --target N         slides beyond which a longer solution earns nothing more (default 30)\n"
    "  --max-states N     positions searched per level before it counts as too large (default 150000)\n"
    "  --traps            only levels with positions from which they can no longer be solved\n"
    "  --crate            only levels that cannot be solved without moving the crate\n"
    "  --keep-walls       do not remove walls that do not matter\n"
    "  --template FILE    keep the walls of the first level of a design file\n";

struct cSettings {
    std::uint64_t seed = 1;
    int count = 1;
    int steps = 2000;
    int column = 0, row = 0, width = 16, height = 12;
    int minFlames = 2, maxFlames = 6;
    int wallPercent = 20;
    int target = 30;
    std::size_t maxStates = 150000;
    bool traps = false;
    bool crate = false;
    bool keepWalls = false;
    std::string walls; // the template's record; empty without one
};

cSettings settings;

// A small generator of its own (splitmix64), so that a seed gives the same
// designs whatever else in the process draws random numbers.
class cRandom {
public:
    explicit cRandom(std::uint64_t seed) : state(seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number from 0 to n - 1.
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    // A real from 0 to 1.
    double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }

private:
    std::uint64_t state;
};

bool InRegion(int tile)
{
    int c = tile % kBoardColumns, r = tile / kBoardColumns;
    return c >= settings.column && c < settings.column + settings.width && r >= settings.row &&
           r < settings.row + settings.height;
}

int RandomRegionTile(cRandom& random)
{
    return settings.column + random.Below(settings.width) +
           kBoardColumns * (settings.row + random.Below(settings.height));
}

int Count(const std::string& record, char tile)
{
    int n = 0;
    for (char c : record) n += c == tile;
    return n;
}

constexpr double kRejected = -1e9;
// Random starting boards tried before the search gives up.
constexpr int kStartTries = 10000;

struct cJudged {
    double score = kRejected;
    cLevelFigures figures;
};

// How good a level is; kRejected when it cannot be solved or is too large
// to judge. A level that misses a required quality scores low but is not
// rejected, so the search can walk towards one that has it.
cJudged Judge(const std::string& record)
{
    cJudged judged;
    cSolveOptions options;
    options.maxStates = settings.maxStates;
    judged.figures = AnalyseLevel(record.data(), options);
    const cLevelFigures& f = judged.figures;
    if (f.status != eSolveStatus::Solved) return judged;
    double score = std::min(f.fewestPushes, settings.target) + 0.4 * std::min(f.moves, settings.target + 10);
    score -= std::log2(static_cast<double>(f.shortestSolutions));
    if (f.deadPositions > 0) score += 3.0 + 6.0 * static_cast<double>(f.deadPositions) / f.positions;
    else if (settings.traps) score -= 20.0;
    if (f.crateInEveryShortest) score += 4.0;
    if (f.crateNeeded) score += 4.0;
    else if (settings.crate) score -= 20.0;
    if (f.flameOrderForced) score += 1.0 + 0.5 * std::min(f.flamePushes, 6);
    judged.score = score;
    return judged;
}

std::string RandomBoard(cRandom& random)
{
    std::string record(kBoardSize, 'W');
    for (int i = 0; i < kBoardSize; ++i) {
        if (!settings.walls.empty()) record[i] = settings.walls[i] == 'W' ? 'W' : 'V';
        else if (InRegion(i)) record[i] = random.Below(100) < settings.wallPercent ? 'W' : 'V';
    }
    int flames = settings.minFlames + random.Below(settings.maxFlames - settings.minFlames + 1);
    for (char piece : std::string("BC") + std::string(flames, 'F')) {
        int tile;
        do tile = RandomRegionTile(random);
        while (record[tile] != 'V');
        record[tile] = piece;
    }
    return record;
}

// One random change that keeps the board fit for play.
std::string Mutate(std::string record, cRandom& random)
{
    int tile = RandomRegionTile(random);
    char& at = record[tile];
    switch (settings.walls.empty() ? random.Below(7) : 2 + random.Below(5)) {
    case 0: case 1: // a wall comes or goes
        if (at == 'W') at = 'V';
        else if (at == 'V') at = 'W';
        break;
    case 2: case 3: { // a piece or a flame moves to an empty tile
        if (at != 'V') break;
        std::vector<int> movable;
        for (int i = 0; i < kBoardSize; ++i)
            if (record[i] == 'B' || record[i] == 'C' || record[i] == 'F') movable.push_back(i);
        int from = movable[random.Below(static_cast<int>(movable.size()))];
        at = record[from];
        record[from] = 'V';
        break;
    }
    case 4: { // a piece or a flame moves one tile
        if (at != 'B' && at != 'C' && at != 'F') break;
        static const int kStep[4] = {-1, 1, -kBoardColumns, kBoardColumns};
        int to = tile + kStep[random.Below(4)];
        if (to < 0 || to >= kBoardSize || !InRegion(to) || record[to] != 'V') break;
        if ((to % kBoardColumns) - (tile % kBoardColumns) > 1 || (tile % kBoardColumns) - (to % kBoardColumns) > 1)
            break;
        record[to] = at;
        at = 'V';
        break;
    }
    case 5: // a flame more
        if (at == 'V' && Count(record, 'F') < settings.maxFlames) at = 'F';
        break;
    default: // a flame less
        if (at == 'F' && Count(record, 'F') > settings.minFlames) at = 'V';
        break;
    }
    return record;
}

// Removes walls and flames whose removal does not make the level worse, in
// one pass over the board.
std::string Simplify(std::string record, cJudged& judged)
{
    {
        for (int i = 0; i < kBoardSize; ++i) {
            if (!InRegion(i)) continue;
            if (record[i] == 'W' && (settings.keepWalls || !settings.walls.empty())) continue;
            if (record[i] != 'W' && !(record[i] == 'F' && Count(record, 'F') > settings.minFlames)) continue;
            std::string simpler = record;
            simpler[i] = 'V';
            cJudged next = Judge(simpler);
            if (next.score >= judged.score) {
                record = simpler;
                judged = next;
            }
        }
    }
    return record;
}

// The best design of one search; empty when no random start could be solved.
std::string Search(cRandom& random, cJudged& best)
{
    std::string current;
    cJudged judged;
    for (int tries = 0; judged.score <= kRejected; ++tries) {
        if (tries == kStartTries) return "";
        current = RandomBoard(random);
        judged = Judge(current);
    }
    std::string bestRecord = current;
    best = judged;
    for (int step = 0; step < settings.steps; ++step) {
        std::string next = Mutate(current, random);
        if (next == current) continue;
        cJudged nextJudged = Judge(next);
        if (nextJudged.score <= kRejected) continue;
        // Accept worse designs now and then, less often as the search cools.
        double temperature = 3.0 * (1.0 - static_cast<double>(step) / settings.steps) + 0.05;
        double chance = std::exp((nextJudged.score - judged.score) / temperature);
        if (nextJudged.score >= judged.score || random.Unit() < chance) {
            current = next;
            judged = nextJudged;
            if (judged.score > best.score) {
                bestRecord = current;
                best = judged;
            }
        }
    }
    return Simplify(bestRecord, best);
}

bool ParseArguments(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto take = [&](int& value) {
            if (i + 1 >= argc) return false;
            char* end = nullptr;
            long number = std::strtol(argv[++i], &end, 10);
            value = static_cast<int>(number);
            return *argv[i] != '\0' && *end == '\0';
        };
        int number = 0;
        bool ok = true;
        if (arg == "--seed") {
            ok = take(number) && number >= 0;
            settings.seed = static_cast<std::uint64_t>(number);
        }
        else if (arg == "--count") ok = take(settings.count);
        else if (arg == "--steps") ok = take(settings.steps);
        else if (arg == "--region")
            ok = take(settings.column) && take(settings.row) && take(settings.width) && take(settings.height);
        else if (arg == "--flames") ok = take(settings.minFlames) && take(settings.maxFlames);
        else if (arg == "--walls") ok = take(settings.wallPercent);
        else if (arg == "--target") ok = take(settings.target);
        else if (arg == "--max-states") {
            ok = take(number) && number > 0;
            settings.maxStates = static_cast<std::size_t>(number);
        }
        else if (arg == "--traps") settings.traps = true;
        else if (arg == "--crate") settings.crate = true;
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
           settings.maxFlames >= settings.minFlames && settings.count >= 0 && settings.steps >= 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!ParseArguments(argc, argv)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    for (int n = 0; n < settings.count; ++n) {
        // Each design draws from its own stream, so design n is the same
        // whatever count is asked for.
        cRandom random(settings.seed * 0x100000001B3ull + static_cast<std::uint64_t>(n));
        cJudged judged;
        std::string design = Search(random, judged);
        if (design.empty()) {
            std::fprintf(stderr, "calbra-level-search: no solvable start found for design %d\n", n);
            return 1;
        }
        std::printf("level: seed %llu design %d\n%s", static_cast<unsigned long long>(settings.seed), n,
                    DesignGrid(design).c_str());
        std::printf("; figures: %s\n; score: %.2f\n; solution: %s\n\n", FormatFigures(judged.figures).c_str(),
                    judged.score, FormatActions(judged.figures.actions).c_str());
        std::fflush(stdout);
    }
    return 0;
}
