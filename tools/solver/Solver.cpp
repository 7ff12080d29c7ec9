#include "Solver.h"

#include "Level.h"

#include <array>
#include <cstring>

namespace {

// The game's travel speed, tiles per millisecond.
const cVec2 kSpeed{0.02f, 0.02f};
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

class cSearch {
public:
    cSearch(const char* record, bool freeSwitches) : freeSwitches(freeSwitches)
    {
        flameIndex.fill(-1);
        for (int i = 0; i < kBoardSize; ++i) {
            char tile = record[i];
            fixedTiles[i] = (tile == 'B' || tile == 'C' || tile == 'F') ? 'V' : tile;
            if (tile == 'F') {
                flameIndex[i] = static_cast<int>(flameTiles.size());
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
            const cState state = table.states[next];
            MakeRecord(state);
            for (int move = 0; move < moveCount; ++move) {
                cState after;
                if (!Apply(state, static_cast<std::uint8_t>(move), after)) continue;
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

private:
    bool freeSwitches;
    char fixedTiles[kBoardSize];
    std::array<int, kBoardSize> flameIndex;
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
    // it changes nothing.
    bool Apply(const cState& state, std::uint8_t move, cState& after)
    {
        after = state;
        if (!freeSwitches && move == kSwitchMove) {
            after.ballActive = state.ballActive ? 0 : 1;
            return true;
        }
        const bool ballMoves = freeSwitches ? move < 4 : state.ballActive != 0;
        const int direction = move % 4;
        cVec2 ball, crate;
        level.Load(record, ball, crate);
        level.ballActive = ballMoves ? 1 : 0;
        cVec2& piece = ballMoves ? ball : crate;
        level.ClearTileAt(piece);
        // One long step ends the push; the loop only guards against a Move
        // that would take more than one call.
        for (int call = 0; call < kBoardSize; ++call)
            if (level.Move(piece, kDx[direction], kDy[direction], kSpeed, kLongStep) & cLevel::kStopped) break;
        const int tile = static_cast<int>(piece.x) + kBoardColumns * static_cast<int>(piece.y);
        (ballMoves ? after.ball : after.crate) = static_cast<std::uint8_t>(tile);
        after.flames.fill(0);
        for (const cFlameNode* node = level.flames; node; node = node->next) {
            int i = flameIndex[node->col + kBoardColumns * node->row];
            if (i >= 0) after.flames[i / 64] |= std::uint64_t(1) << (i % 64);
        }
        return !(after == state);
    }

    // The key presses from the start to a state.
    std::vector<eAction> Actions(std::uint32_t index) const
    {
        std::vector<std::uint8_t> moves;
        for (; table.parents[index] != cStateTable::kNone; index = table.parents[index])
            moves.push_back(table.moves[index]);
        std::vector<eAction> actions;
        bool ballActive = true;
        for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
            std::uint8_t move = *it;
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
    cSearch search(record, options.freeSwitches);
    return search.Run(options.maxStates);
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
