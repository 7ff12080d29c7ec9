// SPDX-License-Identifier: GPL-3.0-or-later
#include "LevelMaker.h"

#include "Level.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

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

constexpr double kRejected = -1e9;
// Random starting boards tried before the search gives up.
constexpr int kStartTries = 2000;

int Count(const std::string& record, char tile)
{
    return static_cast<int>(std::count(record.begin(), record.end(), tile));
}

// Walls a shape starts with, in percent of the region, when the settings
// leave it to the shape.
int ShapeWallPercent(eBoardShape shape)
{
    switch (shape) {
    case eBoardShape::Scatter: return 20;
    case eBoardShape::Rooms: return 4;
    case eBoardShape::Symmetric: return 16;
    case eBoardShape::Open: return 7;
    case eBoardShape::Sparse: return 5;
    }
    return 20;
}

} // namespace

bool ParseBoardShape(const std::string& name, eBoardShape& shape)
{
    static const std::pair<const char*, eBoardShape> kNames[] = {
        {"scatter", eBoardShape::Scatter}, {"rooms", eBoardShape::Rooms}, {"symmetric", eBoardShape::Symmetric},
        {"open", eBoardShape::Open},       {"sparse", eBoardShape::Sparse},
    };
    for (const auto& [text, value] : kNames)
        if (name == text) {
            shape = value;
            return true;
        }
    return false;
}

std::string SettingsProblem(const cMakerSettings& s)
{
    if (s.column < 0 || s.row < 0 || s.width <= 0 || s.height <= 0 || s.column >= kBoardColumns ||
        s.row >= kBoardRows || s.width > kBoardColumns - s.column || s.height > kBoardRows - s.row)
        return "the region must lie on the board (16 columns, 12 rows)";
    if (s.minFlames < 1 || s.maxFlames < s.minFlames || s.maxFlames > kMaxMakerFlames)
        return "flames: MIN from 1, MAX from MIN to " + std::to_string(kMaxMakerFlames);
    if (s.wallPercent < -1 || s.wallPercent > kMaxWallPercent)
        return "walls: from 0 to " + std::to_string(kMaxWallPercent) + " percent";
    if (s.target < 1 || s.target > kMaxTarget) return "target: from 1 to " + std::to_string(kMaxTarget) + " slides";
    if (s.steps < 0 || s.steps > kMaxSteps) return "steps: from 0 to " + std::to_string(kMaxSteps);
    if (s.maxStates < 1 || s.maxStates > kMaxMakerStates)
        return "max-states: from 1 to " + std::to_string(kMaxMakerStates);
    if (s.maxSlides < 0 || s.maxSlides > kMaxTarget) return "max-slides: from 0 to " + std::to_string(kMaxTarget);
    if (s.minDifficulty >= 0 && !(s.maxDifficulty >= s.minDifficulty && s.maxDifficulty <= 100))
        return "difficulty: MIN from 0, MAX from MIN to 100";
    // The pieces and the most flames must find room among the free tiles,
    // with as much room again to move in.
    int free = 0;
    const int needed = 2 * (s.maxFlames + 2);
    if (!s.walls.empty()) {
        for (int i = 0; i < kBoardSize; ++i) free += s.walls[i] != 'W';
        if (free < needed)
            return "the template has " + std::to_string(free) + " free tiles; " + std::to_string(s.maxFlames) +
                   " flames and the pieces need " + std::to_string(needed);
    } else {
        const int percent = s.wallPercent < 0 ? ShapeWallPercent(s.shape) : s.wallPercent;
        const int area = s.shape == eBoardShape::Open ? kBoardSize : s.width * s.height;
        free = area * (100 - percent) / 100;
        if (free < needed)
            return "the region leaves about " + std::to_string(free) + " free tiles; " +
                   std::to_string(s.maxFlames) + " flames and the pieces need " + std::to_string(needed);
    }
    return "";
}

std::string WallsOf(const std::string& record)
{
    std::string walls = record;
    for (char& tile : walls) tile = tile == 'W' ? 'W' : 'V';
    return walls;
}

std::string SolutionShape(const std::vector<eAction>& actions)
{
    // The letters of the keys under each mirror image: l u r d s.
    static const char kImages[4][5] = {
        {'l', 'u', 'r', 'd', 's'}, // as it is
        {'r', 'u', 'l', 'd', 's'}, // left and right swapped
        {'l', 'd', 'r', 'u', 's'}, // up and down swapped
        {'r', 'd', 'l', 'u', 's'}, // both
    };
    std::string shape;
    for (const auto& image : kImages) {
        std::string text;
        for (eAction action : actions) text += image[static_cast<int>(action)];
        if (shape.empty() || text < shape) shape = text;
    }
    return shape;
}

struct cLevelMaker::cJudged {
    double score = kRejected;
    cLevelFigures figures;
};

// One design's search: the settings, the levels to avoid and the random
// stream of that design.
class cLevelMaker::cRun {
public:
    cRun(const cLevelMaker& maker, std::uint64_t seed, std::stop_token stop)
        : maker(maker), s(maker.settings), random(seed), stop(std::move(stop))
    {
        if (s.shape == eBoardShape::Open) {
            s.column = s.row = 0;
            s.width = kBoardColumns;
            s.height = kBoardRows;
        }
        if (s.wallPercent < 0) s.wallPercent = ShapeWallPercent(s.shape);
        area = s.width * s.height;
        if (s.shape == eBoardShape::Open) maxWalls = area / 10;
        else if (s.shape == eBoardShape::Sparse) maxWalls = area / 12;
        else maxWalls = area;
    }

    cMadeLevel Search()
    {
        auto cancelled = [this] { return stop.stop_requested(); };
        cMadeLevel made;
        std::string current;
        cJudged judged;
        for (int tries = 0; judged.score <= kRejected; ++tries) {
            if (tries == kStartTries || cancelled()) return made;
            current = RandomBoard();
            if (current.empty()) continue;
            judged = Judge(current);
        }
        std::string bestRecord = current;
        cJudged best = judged;
        for (int step = 0; step < s.steps; ++step) {
            if (cancelled()) return made;
            std::string next = Mutate(current);
            if (next == current) continue;
            cJudged nextJudged = Judge(next);
            if (nextJudged.score <= kRejected) continue;
            // Accept worse designs now and then, less often as the search cools.
            double temperature = 3.0 * (1.0 - static_cast<double>(step) / s.steps) + 0.05;
            double chance = std::exp((nextJudged.score - judged.score) / temperature);
            if (nextJudged.score >= judged.score || random.Unit() < chance) {
                current = next;
                judged = nextJudged;
                if (judged.score > best.score) {
                    bestRecord = current;
                    best = judged;
                }
            }
            if (s.firstInBand && Aimed() && step >= kFirstInBandSteps && maker.InBand(best.figures) &&
                (best.figures.deadPositions > 0 || best.figures.crateNeeded))
                break;
        }
        made.record = Simplify(bestRecord, best);
        if (cancelled()) return {};
        made.figures = best.figures;
        made.score = best.score;
        return made;
    }

private:
    const cLevelMaker& maker;
    cMakerSettings s;
    cRandom random;
    std::stop_token stop;
    int area = 0;
    int maxWalls = 0;

    bool Aimed() const { return s.minDifficulty >= 0; }

    bool InRegion(int tile) const
    {
        int c = tile % kBoardColumns, r = tile / kBoardColumns;
        return c >= s.column && c < s.column + s.width && r >= s.row && r < s.row + s.height;
    }

    int RandomRegionTile() { return s.column + random.Below(s.width) + kBoardColumns * (s.row + random.Below(s.height)); }

    // The tile mirrored left to right within the region.
    int Mirror(int tile) const
    {
        int c = tile % kBoardColumns, r = tile / kBoardColumns;
        return (s.column + s.width - 1 - (c - s.column)) + kBoardColumns * r;
    }

    int RegionWalls(const std::string& record) const
    {
        int n = 0;
        for (int i = 0; i < kBoardSize; ++i) n += InRegion(i) && record[i] == 'W';
        return n;
    }

    // How good a level is; kRejected when it cannot be solved, is too
    // large to judge or repeats a level to avoid. A level that misses a
    // required quality scores low but is not rejected, so the search can
    // walk towards one that has it.
    cJudged Judge(const std::string& record) const
    {
        cJudged judged;
        if (maker.knownWalls.count(WallsOf(record))) return judged;
        cSolveOptions options;
        options.maxStates = s.maxStates;
        options.stop = stop;
        judged.figures = AnalyseLevel(record.data(), options);
        const cLevelFigures& f = judged.figures;
        if (f.status != eSolveStatus::Solved) return judged;
        if (maker.knownShapes.count(SolutionShape(f.actions))) return judged;
        double score = 0;
        if (Aimed()) {
            const double miss = std::max(0.0, s.minDifficulty - f.difficulty) + std::max(0.0, f.difficulty - s.maxDifficulty);
            score -= 10.0 * miss;
            if (f.deadPositions > 0) score += 1.5;
            if (f.crateNeeded) score += 1.5;
            if (f.crateInEveryShortest) score += 0.5;
            if (f.flameOrderForced) score += 0.5;
            score -= 0.3 * std::log2(static_cast<double>(f.shortestSolutions));
            if (s.maxSlides > 0 && f.fewestPushes > s.maxSlides) score -= 1.0 * (f.fewestPushes - s.maxSlides);
        } else {
            score = std::min(f.fewestPushes, s.target) + 0.4 * std::min(f.moves, s.target + 10);
            score -= std::log2(static_cast<double>(f.shortestSolutions));
            if (f.deadPositions > 0) score += 3.0 + 6.0 * static_cast<double>(f.deadPositions) / f.positions;
            if (f.crateInEveryShortest) score += 4.0;
            if (f.crateNeeded) score += 4.0;
            if (f.flameOrderForced) score += 1.0 + 0.5 * std::min(f.flamePushes, 6);
        }
        if (s.traps && f.deadPositions == 0) score -= 20.0;
        if (s.crate && !f.crateNeeded) score -= 20.0;
        judged.score = score;
        return judged;
    }

    // A wall line across the region with one or two doors, for rooms.
    void WallLine(std::string& record, bool vertical)
    {
        const int span = vertical ? s.width : s.height;
        const int length = vertical ? s.height : s.width;
        if (span < 5 || length < 3) return;
        const int at = 2 + random.Below(span - 4);
        std::vector<bool> door(length, false);
        for (int d = 1 + random.Below(2); d > 0; --d) {
            int where = random.Below(length);
            door[where] = true;
            if (where + 1 < length && random.Below(2)) door[where + 1] = true;
        }
        for (int k = 0; k < length; ++k) {
            if (door[k]) continue;
            int c = vertical ? s.column + at : s.column + k;
            int r = vertical ? s.row + k : s.row + at;
            record[c + kBoardColumns * r] = 'W';
        }
    }

    // A starting board of the shape with pieces and flames on free tiles;
    // empty when the walls leave too little room.
    std::string RandomBoard()
    {
        std::string record(kBoardSize, 'W');
        for (int i = 0; i < kBoardSize; ++i) {
            if (!s.walls.empty()) record[i] = s.walls[i] == 'W' ? 'W' : 'V';
            else if (InRegion(i)) record[i] = random.Below(100) < s.wallPercent ? 'W' : 'V';
        }
        if (s.walls.empty()) {
            if (s.shape == eBoardShape::Rooms) {
                WallLine(record, true);
                WallLine(record, false);
                if (random.Below(2)) WallLine(record, random.Below(2) != 0);
            }
            if (s.shape == eBoardShape::Symmetric)
                for (int i = 0; i < kBoardSize; ++i)
                    if (InRegion(i) && (i % kBoardColumns) - s.column < s.width / 2) record[Mirror(i)] = record[i];
        }
        // Open and sparse boards keep to their few walls.
        for (int walls = RegionWalls(record); walls > maxWalls; --walls) {
            int tile;
            do tile = RandomRegionTile();
            while (record[tile] != 'W');
            record[tile] = 'V';
        }
        const int flames = s.minFlames + random.Below(s.maxFlames - s.minFlames + 1);
        std::vector<int> free;
        for (int i = 0; i < kBoardSize; ++i)
            if (record[i] == 'V' && InRegion(i)) free.push_back(i);
        if (static_cast<int>(free.size()) < 2 * (flames + 2)) return "";
        for (char piece : std::string("BC") + std::string(flames, 'F')) {
            int k = random.Below(static_cast<int>(free.size()));
            record[free[k]] = piece;
            free[k] = free.back();
            free.pop_back();
        }
        return record;
    }

    // One random change that keeps the board fit for play and of its shape.
    std::string Mutate(std::string record)
    {
        int tile = RandomRegionTile();
        char& at = record[tile];
        switch (s.walls.empty() ? random.Below(7) : 2 + random.Below(5)) {
        case 0: case 1: { // a wall comes or goes (and its mirror image)
            if (at != 'W' && at != 'V') break;
            const bool adding = at == 'V';
            if (adding && RegionWalls(record) >= maxWalls) break;
            const char now = adding ? 'W' : 'V';
            if (s.shape == eBoardShape::Symmetric) {
                char& mirrored = record[Mirror(tile)];
                if (mirrored != at) break;
                mirrored = now;
            }
            at = now;
            break;
        }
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
            if (std::abs((to % kBoardColumns) - (tile % kBoardColumns)) > 1) break;
            record[to] = at;
            at = 'V';
            break;
        }
        case 5: // a flame more
            if (at == 'V' && Count(record, 'F') < s.maxFlames) at = 'F';
            break;
        default: // a flame less
            if (at == 'F' && Count(record, 'F') > s.minFlames) at = 'V';
            break;
        }
        return record;
    }

    // Removes walls and flames whose removal does not make the level worse,
    // in one pass over the board.
    std::string Simplify(std::string record, cJudged& judged) const
    {
        for (int i = 0; i < kBoardSize; ++i) {
            if (!InRegion(i)) continue;
            if (record[i] == 'W' && (s.keepWalls || !s.walls.empty())) continue;
            if (record[i] != 'W' && !(record[i] == 'F' && Count(record, 'F') > s.minFlames)) continue;
            std::string simpler = record;
            simpler[i] = 'V';
            if (record[i] == 'W' && s.shape == eBoardShape::Symmetric) {
                if (record[Mirror(i)] != 'W') continue;
                simpler[Mirror(i)] = 'V';
            }
            cJudged next = Judge(simpler);
            if (next.score >= judged.score) {
                record = simpler;
                judged = next;
            }
        }
        return record;
    }
};

cLevelMaker::cLevelMaker(const cMakerSettings& settings) : settings(settings) {}

void cLevelMaker::Avoid(const std::string& record)
{
    // A shortest solution from the plain search, a few milliseconds where
    // the whole analysis would take a tenth of a second: sets of hundreds
    // of levels are avoided this way.
    cSolveOptions options;
    options.maxStates = settings.maxStates;
    knownWalls.insert(WallsOf(record));
    const cSolution solution = SolveLevel(record.data(), options);
    if (solution.status == eSolveStatus::Solved) knownShapes.insert(SolutionShape(solution.actions));
}

void cLevelMaker::Avoid(const std::string& record, const cLevelFigures& figures)
{
    knownWalls.insert(WallsOf(record));
    if (figures.status == eSolveStatus::Solved) knownShapes.insert(SolutionShape(figures.actions));
}

cMadeLevel cLevelMaker::Make(int n, std::stop_token stop)
{
    // Each design draws from its own stream, so design n is the same
    // whatever count is asked for.
    cRun run(*this, settings.seed * 0x100000001B3ull + static_cast<std::uint64_t>(n), std::move(stop));
    cMadeLevel made = run.Search();
    if (!made.record.empty()) Avoid(made.record, made.figures);
    return made;
}

bool cLevelMaker::InBand(const cLevelFigures& figures) const
{
    return figures.status == eSolveStatus::Solved && figures.difficulty >= settings.minDifficulty &&
           figures.difficulty <= settings.maxDifficulty;
}
