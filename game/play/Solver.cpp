// SPDX-License-Identifier: GPL-3.0-or-later
#include "Solver.h"

#include "Difficulty.h"
#include "Level.h"

#include <array>
#include <cstring>
#include <utility>

namespace {

// The game's travel speed.
const cVec2 kSpeed{kSlideSpeed, kSlideSpeed};
// One call of this many milliseconds carries a piece further than the board
// is wide, so a single Move ends every push.
constexpr int kLongStep = 1000;

const std::int8_t kDx[4] = {-1, 0, 1, 0};
const std::int8_t kDy[4] = {0, -1, 0, 1};

constexpr int kMaskWords = (kBoardSize + 63) / 64;

// A position of the search: where the pieces stand, which flames still burn
// (bit i for the i-th flame of the record in reading order) and which piece
// is active (always 0 when switches are free).
struct cState {
    std::array<std::uint64_t, kMaskWords> flames{};
    std::uint8_t ball = 0;
    std::uint8_t crate = 0;
    std::uint8_t ballActive = 0;

    bool operator==(const cState& other) const
    {
        return flames == other.flames && ball == other.ball && crate == other.crate &&
               ballActive == other.ballActive;
    }
    bool NoFlame() const
    {
        for (std::uint64_t word : flames)
            if (word) return false;
        return true;
    }
    std::uint64_t Hash() const
    {
        std::uint64_t h = ball | (std::uint64_t(crate) << 8) | (std::uint64_t(ballActive) << 16);
        for (std::uint64_t word : flames) h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        return h ^ (h >> 29);
    }
};

// The states reached so far with the move that reached each, and an
// open-addressing index over them.
class cStateTable {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    std::vector<cState> states;
    std::vector<std::uint32_t> parents;
    std::vector<std::uint8_t> moves;

    cStateTable() : slots(1 << 12, kNone) {}

    // Adds the state unless it is known; false when it was known.
    bool Add(const cState& state, std::uint32_t parent, std::uint8_t move)
    {
        if ((states.size() + 1) * 2 > slots.size()) Grow();
        std::size_t slot = Find(state);
        if (slots[slot] != kNone) return false;
        slots[slot] = static_cast<std::uint32_t>(states.size());
        states.push_back(state);
        parents.push_back(parent);
        moves.push_back(move);
        return true;
    }

    // The index of a known state.
    std::uint32_t IndexOf(const cState& state) const { return slots[Find(state)]; }

private:
    std::vector<std::uint32_t> slots;

    std::size_t Find(const cState& state) const
    {
        std::size_t mask = slots.size() - 1;
        for (std::size_t slot = state.Hash() & mask;; slot = (slot + 1) & mask)
            if (slots[slot] == kNone || states[slots[slot]] == state) return slot;
    }

    void Grow()
    {
        slots.assign(slots.size() * 2, kNone);
        std::size_t mask = slots.size() - 1;
        for (std::uint32_t i = 0; i < states.size(); ++i) {
            std::size_t slot = states[i].Hash() & mask;
            while (slots[slot] != kNone) slot = (slot + 1) & mask;
            slots[slot] = i;
        }
    }
};

// A move of the search: with paid switches 0-3 push the active piece in a
// direction and 4 switches; with free switches 0-3 push the ball and 4-7 the
// crate.
constexpr std::uint8_t kSwitchMove = 4;
// What a move did besides moving a piece.
constexpr std::uint8_t kCrateMoved = 1;
constexpr std::uint8_t kFlameOut = 2;

class cSearch {
public:
    cSearch(const char* record, bool freeSwitches, std::stop_token stop, unsigned forbidden = 0)
        : freeSwitches(freeSwitches), forbidden(forbidden), stop(std::move(stop))
    {
        for (int i = 0; i < kBoardSize; ++i) {
            char tile = record[i];
            fixedTiles[i] = (tile == 'B' || tile == 'C' || tile == 'F') ? 'V' : tile;
            if (tile == 'F') {
                start.flames[flameTiles.size() / 64] |= std::uint64_t(1) << (flameTiles.size() % 64);
                flameTiles.push_back(i);
            }
            if (tile == 'B') start.ball = static_cast<std::uint8_t>(i);
            if (tile == 'C') start.crate = static_cast<std::uint8_t>(i);
        }
        start.ballActive = freeSwitches ? 0 : 1;
    }

    cSolution Run(std::size_t maxStates)
    {
        cSolution solution;
        table.Add(start, cStateTable::kNone, 0);
        const int moveCount = freeSwitches ? 8 : 5;
        for (std::uint32_t next = 0; next < table.states.size(); ++next) {
            if (stop.stop_requested()) {
                solution.status = eSolveStatus::Cancelled;
                solution.states = table.states.size();
                return solution;
            }
            const cState state = table.states[next];
            MakeRecord(state);
            for (int move = 0; move < moveCount; ++move) {
                cState after;
                std::uint8_t flags = 0;
                if (!Apply(state, static_cast<std::uint8_t>(move), after, flags)) continue;
                if (!table.Add(after, next, static_cast<std::uint8_t>(move))) continue;
                if (after.NoFlame()) {
                    solution.status = eSolveStatus::Solved;
                    solution.actions = Actions(static_cast<std::uint32_t>(table.states.size() - 1));
                    solution.states = table.states.size();
                    return solution;
                }
                if (table.states.size() >= maxStates) {
                    solution.status = eSolveStatus::TooLarge;
                    solution.states = table.states.size();
                    return solution;
                }
            }
        }
        solution.status = eSolveStatus::Unsolvable;
        solution.states = table.states.size();
        return solution;
    }

    // Searches every reachable position (a solved one ends the level, so
    // nothing is searched beyond it) and fills in the figures.
    void Analyse(std::size_t maxStates, cLevelFigures& figures)
    {
        table.Add(start, cStateTable::kNone, 0);
        // The moves out of state i are edges[edgeStart[i] .. edgeStart[i + 1]).
        std::vector<std::uint32_t> edgeStart{0};
        std::vector<std::uint32_t> edgeTarget;
        std::vector<std::uint8_t> edgeFlags;
        std::vector<std::uint8_t> edgeMove;
        for (std::uint32_t next = 0; next < table.states.size(); ++next) {
            if (stop.stop_requested()) {
                figures.status = eSolveStatus::Cancelled;
                figures.positions = table.states.size();
                return;
            }
            const cState state = table.states[next];
            if (!state.NoFlame()) {
                MakeRecord(state);
                for (std::uint8_t move = 0; move <= kSwitchMove; ++move) {
                    cState after;
                    std::uint8_t flags = 0;
                    if (!Apply(state, move, after, flags)) continue;
                    table.Add(after, next, move);
                    if (table.states.size() > maxStates) {
                        figures.status = eSolveStatus::TooLarge;
                        figures.positions = table.states.size();
                        return;
                    }
                    edgeTarget.push_back(table.IndexOf(after));
                    edgeFlags.push_back(flags);
                    edgeMove.push_back(move);
                }
            }
            edgeStart.push_back(static_cast<std::uint32_t>(edgeTarget.size()));
        }
        const std::uint32_t count = static_cast<std::uint32_t>(table.states.size());

        // Key presses still needed from each state, breadth first backwards
        // from the solved states.
        std::vector<std::uint32_t> reverseStart(count + 1, 0), reverseSource(edgeTarget.size());
        for (std::uint32_t target : edgeTarget) ++reverseStart[target + 1];
        for (std::uint32_t i = 0; i < count; ++i) reverseStart[i + 1] += reverseStart[i];
        {
            std::vector<std::uint32_t> fill(reverseStart.begin(), reverseStart.end() - 1);
            for (std::uint32_t i = 0; i < count; ++i)
                for (std::uint32_t e = edgeStart[i]; e < edgeStart[i + 1]; ++e) reverseSource[fill[edgeTarget[e]]++] = i;
        }
        constexpr std::uint32_t kFar = cStateTable::kNone;
        std::vector<std::uint32_t> toGo(count, kFar), order;
        order.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i)
            if (table.states[i].NoFlame()) {
                toGo[i] = 0;
                order.push_back(i);
            }
        for (std::size_t k = 0; k < order.size(); ++k) {
            std::uint32_t i = order[k];
            for (std::uint32_t r = reverseStart[i]; r < reverseStart[i + 1]; ++r) {
                std::uint32_t source = reverseSource[r];
                if (toGo[source] != kFar) continue;
                toGo[source] = toGo[i] + 1;
                order.push_back(source);
            }
        }

        // Positions count once whichever piece is active: a switch turns one
        // into the other, so both are reached and both are dead or not.
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!table.states[i].ballActive) continue;
            ++figures.positions;
            if (toGo[i] == kFar) ++figures.deadPositions;
        }
        if (toGo[0] == kFar) {
            figures.status = eSolveStatus::Unsolvable;
            return;
        }
        figures.status = eSolveStatus::Solved;
        figures.moves = static_cast<int>(toGo[0]);

        // Along the moves that bring a state one press nearer its end, in
        // the order of the backward search (nearest first): how many
        // shortest solutions start there, how many of them leave the crate
        // alone, and the order in which they put the flames out.
        constexpr std::uint64_t kMany = ~std::uint64_t(0);
        auto add = [](std::uint64_t a, std::uint64_t b) { return a > kMany - b ? kMany : a + b; };
        constexpr std::uint64_t kMixed = 0;
        std::vector<std::uint64_t> ways(count, 0), waysWithoutCrate(count, 0), flameOrder(count, 0);
        for (std::uint32_t i : order) {
            if (toGo[i] == 0) {
                ways[i] = waysWithoutCrate[i] = 1;
                flameOrder[i] = 1;
                continue;
            }
            bool first = true;
            for (std::uint32_t e = edgeStart[i]; e < edgeStart[i + 1]; ++e) {
                std::uint32_t target = edgeTarget[e];
                if (toGo[target] + 1 != toGo[i]) continue;
                ways[i] = add(ways[i], ways[target]);
                if (!(edgeFlags[e] & kCrateMoved)) waysWithoutCrate[i] = add(waysWithoutCrate[i], waysWithoutCrate[target]);
                std::uint64_t sequence = flameOrder[target];
                if (sequence != kMixed && (edgeFlags[e] & kFlameOut)) {
                    std::uint64_t h = sequence;
                    for (std::uint64_t word : table.states[target].flames) h = (h ^ word) * 0x9E3779B97F4A7C15ull;
                    sequence = (h ^ (h >> 31)) | 1;
                }
                if (first) flameOrder[i] = sequence;
                else if (flameOrder[i] != sequence) flameOrder[i] = kMixed;
                first = false;
            }
        }
        figures.shortestSolutions = ways[0];
        figures.crateInEveryShortest = waysWithoutCrate[0] == 0;

        // A shortest solution, with the pushes in it that put flames out.
        std::vector<std::uint8_t> moves;
        for (std::uint32_t i = 0; toGo[i] != 0;) {
            for (std::uint32_t e = edgeStart[i]; e < edgeStart[i + 1]; ++e) {
                if (toGo[edgeTarget[e]] + 1 != toGo[i]) continue;
                moves.push_back(edgeMove[e]);
                if (edgeFlags[e] & kFlameOut) ++figures.flamePushes;
                i = edgeTarget[e];
                break;
            }
        }
        figures.actions = ActionsOf(moves);
        figures.flameOrderForced = flameOrder[0] != kMixed && figures.flamePushes >= 2;

        std::vector<std::uint8_t> solved(count), dead(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            solved[i] = toGo[i] == 0;
            dead[i] = toGo[i] == kFar;
        }
        figures.randomKeys = RandomPlayerExpectedKeys({&edgeStart, &edgeTarget, &solved, &dead});

        // Whether any solution leaves the crate alone: the states reached
        // without pushing the crate.
        std::vector<std::uint8_t> seen(count, 0);
        std::vector<std::uint32_t> stack{0};
        seen[0] = 1;
        figures.crateNeeded = true;
        while (!stack.empty() && figures.crateNeeded) {
            std::uint32_t i = stack.back();
            stack.pop_back();
            if (toGo[i] == 0) figures.crateNeeded = false;
            for (std::uint32_t e = edgeStart[i]; e < edgeStart[i + 1]; ++e) {
                if ((edgeFlags[e] & kCrateMoved) || seen[edgeTarget[e]]) continue;
                seen[edgeTarget[e]] = 1;
                stack.push_back(edgeTarget[e]);
            }
        }
    }

private:
    bool freeSwitches;
    unsigned forbidden;
    std::stop_token stop;
    char fixedTiles[kBoardSize];
    std::vector<int> flameTiles;
    cState start;
    cStateTable table;
    char record[kBoardSize];
    cLevel level;

    // The level record of a state: the fixed tiles, the flames that burn and
    // both pieces at rest.
    void MakeRecord(const cState& state)
    {
        std::memcpy(record, fixedTiles, kBoardSize);
        for (std::size_t i = 0; i < flameTiles.size(); ++i)
            if (state.flames[i / 64] >> (i % 64) & 1) record[flameTiles[i]] = 'F';
        record[state.ball] = 'B';
        record[state.crate] = 'C';
    }

    // Plays one move from the state whose record was made last; false when
    // it changes nothing. flags gets kCrateMoved and kFlameOut.
    bool Apply(const cState& state, std::uint8_t move, cState& after, std::uint8_t& flags)
    {
        after = state;
        flags = 0;
        if (!freeSwitches && move == kSwitchMove) {
            if (forbidden & kSwitchPieces) return false;
            after.ballActive = state.ballActive ? 0 : 1;
            return true;
        }
        const bool ballMoves = freeSwitches ? move < 4 : state.ballActive != 0;
        if (!ballMoves && (forbidden & kSwitchPieces)) return false;
        const int direction = move % 4;
        // Only the board decides where a piece stops and which flames it
        // puts out; the flame lists serve the drawing. The level so gets the
        // state's board without building its lists for every push, and the
        // flames put out are read back from the board.
        level.Clear();
        std::memcpy(level.board, record, kBoardSize);
        level.ballActive = ballMoves ? 1 : 0;
        cVec2 piece = ballMoves ? cVec2{float(state.ball % kBoardColumns), float(state.ball / kBoardColumns)}
                                : cVec2{float(state.crate % kBoardColumns), float(state.crate / kBoardColumns)};
        level.ClearTileAt(piece);
        // One long step ends the push; the loop only guards against a Move
        // that would take more than one call.
        int result = 0;
        for (int call = 0; call < kBoardSize; ++call) {
            int step = level.Move(piece, kDx[direction], kDy[direction], kSpeed, kLongStep);
            result |= step;
            if (step & cLevel::kStopped) break;
        }
        const int tile = static_cast<int>(piece.x) + kBoardColumns * static_cast<int>(piece.y);
        (ballMoves ? after.ball : after.crate) = static_cast<std::uint8_t>(tile);
        if (result & cLevel::kFlamePutOut) {
            for (std::size_t i = 0; i < flameTiles.size(); ++i)
                if (level.board[flameTiles[i]] != 'F') after.flames[i / 64] &= ~(std::uint64_t(1) << (i % 64));
            flags |= kFlameOut;
        }
        if (!ballMoves && after.crate != state.crate) flags |= kCrateMoved;
        if (after == state) return false;
        return !forbidden || !(StopKinds(state, after, tile, direction, ballMoves) & forbidden);
    }

    // The kinds of stop a push that ended on tile makes.
    unsigned StopKinds(const cState& before, const cState& after, int tile, int direction, bool ballMoves) const
    {
        unsigned kinds = 0;
        const int column = tile % kBoardColumns + kDx[direction], row = tile / kBoardColumns + kDy[direction];
        if (column < 0 || column >= kBoardColumns || row < 0 || row >= kBoardRows) {
            kinds |= kStopAtEdge;
        } else {
            const int ahead = column + kBoardColumns * row;
            if (fixedTiles[ahead] == 'W') kinds |= kStopAtWall;
            else if (ballMoves && ahead == after.crate)
                kinds |= kBallStopsOnCrate | (after.crate != start.crate ? kBallStopsOnMovedCrate : 0u);
            else if (!ballMoves && ahead == after.ball) kinds |= kCrateStopsOnBall;
            else if (!ballMoves) kinds |= kCrateStopsOnFlame;
        }
        int out = 0;
        for (std::size_t w = 0; w < before.flames.size(); ++w)
            out += __builtin_popcountll(before.flames[w] & ~after.flames[w]);
        if (out >= 2) kinds |= kSeveralFlamesInOneRoll;
        return kinds;
    }

    // The key presses from the start to a state.
    std::vector<eAction> Actions(std::uint32_t index) const
    {
        std::vector<std::uint8_t> moves;
        for (; table.parents[index] != cStateTable::kNone; index = table.parents[index])
            moves.push_back(table.moves[index]);
        return ActionsOf({moves.rbegin(), moves.rend()});
    }

    // The key presses of a sequence of moves from the start.
    std::vector<eAction> ActionsOf(const std::vector<std::uint8_t>& moves) const
    {
        std::vector<eAction> actions;
        bool ballActive = true;
        for (std::uint8_t move : moves) {
            if (!freeSwitches && move == kSwitchMove) {
                actions.push_back(eAction::Switch);
                continue;
            }
            if (freeSwitches && (move < 4) != ballActive) {
                actions.push_back(eAction::Switch);
                ballActive = !ballActive;
            }
            actions.push_back(static_cast<eAction>(move % 4));
        }
        return actions;
    }
};

} // namespace

int cSolution::Switches() const
{
    int count = 0;
    for (eAction action : actions) count += action == eAction::Switch;
    return count;
}

std::string UnfitReason(const char* record)
{
    int balls = 0, crates = 0, flames = 0;
    for (int i = 0; i < kBoardSize; ++i) {
        balls += record[i] == 'B';
        crates += record[i] == 'C';
        flames += record[i] == 'F';
    }
    std::string reason;
    auto add = [&reason](const std::string& text) { reason += (reason.empty() ? "" : ", ") + text; };
    if (balls == 0) add("no ball");
    if (balls > 1) add(std::to_string(balls) + " balls");
    if (crates == 0) add("no crate");
    if (crates > 1) add(std::to_string(crates) + " crates");
    if (flames == 0) add("no flame");
    return reason;
}

cSolution SolveLevel(const char* record, const cSolveOptions& options)
{
    std::string problem = UnfitReason(record);
    if (!problem.empty()) {
        cSolution unfit;
        unfit.status = eSolveStatus::Unfit;
        unfit.problem = problem;
        return unfit;
    }
    cSearch search(record, options.freeSwitches, options.stop, options.forbidden);
    return search.Run(options.maxStates);
}

cLevelFigures AnalyseLevel(const char* record, const cSolveOptions& options)
{
    cLevelFigures figures;
    figures.problem = UnfitReason(record);
    if (!figures.problem.empty()) {
        figures.status = eSolveStatus::Unfit;
        return figures;
    }
    for (int i = 0; i < kBoardSize; ++i) figures.flames += record[i] == 'F';
    cSearch search(record, false, options.stop);
    search.Analyse(options.maxStates, figures);
    if (figures.status != eSolveStatus::Solved) return figures;
    cSolveOptions pushes = options;
    pushes.freeSwitches = true;
    const cSolution fewest = SolveLevel(record, pushes);
    if (fewest.status == eSolveStatus::Cancelled) {
        cLevelFigures cancelled;
        cancelled.status = eSolveStatus::Cancelled;
        cancelled.flames = figures.flames;
        return cancelled;
    }
    figures.fewestPushes = fewest.Pushes();
    int switches = 0;
    for (eAction action : figures.actions) switches += action == eAction::Switch;
    figures.difficulty = DifficultyFigure({figures.randomKeys, figures.fewestPushes, switches,
                                           static_cast<double>(figures.deadPositions) / figures.positions,
                                           figures.shortestSolutions});
    return figures;
}

std::string FormatFigures(const cLevelFigures& figures)
{
    auto count = [](std::uint64_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    switch (figures.status) {
    case eSolveStatus::Unfit: return "not fit for play: " + figures.problem;
    case eSolveStatus::TooLarge: return "given up after " + count(figures.positions, "position", "positions");
    case eSolveStatus::Cancelled: return "search stopped";
    case eSolveStatus::Unsolvable:
        return "no solution, " + count(figures.positions, "position", "positions") + " searched";
    case eSolveStatus::Solved: break;
    }
    int switches = 0;
    for (eAction action : figures.actions) switches += action == eAction::Switch;
    std::string text = count(figures.moves, "move", "moves") + " (" + count(figures.fewestPushes, "slide", "slides") +
                       ", " + count(switches, "switch", "switches") + "), " +
                       count(figures.flames, "flame", "flames") + ", " +
                       count(figures.positions, "position", "positions") + ", " +
                       std::to_string(figures.deadPositions) + " dead, " +
                       count(figures.shortestSolutions, "shortest solution", "shortest solutions");
    if (figures.crateInEveryShortest) text += ", crate in every shortest";
    if (figures.crateNeeded) text += ", crate needed";
    if (figures.flameOrderForced) text += ", flame order forced";
    return text + ", " + FormatDifficulty(figures.difficulty);
}

bool ReplaySolves(const char* record, const std::vector<eAction>& actions, int frameMilliseconds)
{
    cLevel level;
    cVec2 ball, crate;
    level.Load(record, ball, crate);
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (level.IsSolved()) return false;
        eAction action = actions[i];
        if (action == eAction::Switch) {
            level.ballActive = level.ballActive ? 0 : 1;
            continue;
        }
        const int direction = static_cast<int>(action);
        cVec2& piece = level.ballActive ? ball : crate;
        level.ClearTileAt(piece);
        // A push that never ends would be a fault of the rules; give up then.
        int frames = 0;
        while (!(level.Move(piece, kDx[direction], kDy[direction], kSpeed, frameMilliseconds) & cLevel::kStopped))
            if (++frames > 100000) return false;
    }
    return level.IsSolved();
}

const char* ActionName(eAction action)
{
    switch (action) {
    case eAction::Left: return "left";
    case eAction::Up: return "up";
    case eAction::Right: return "right";
    case eAction::Down: return "down";
    case eAction::Switch: return "switch";
    }
    return "?";
}

std::string FormatActions(const std::vector<eAction>& actions)
{
    std::string text;
    for (eAction action : actions) {
        if (!text.empty()) text += ' ';
        text += ActionName(action);
    }
    return text;
}
