// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlaySession.h"

#include <cstring>

#include "Solver.h"

// Plays on a level and two piece positions that the caller owns, so they must outlive the session.
// Each step saves the whole position before changing it, and undo and redo pass such positions
// between two stacks. Each stack has a string of step letters that must grow and shrink with it.
// Begin comes first, since Restart loads the start it saves.
cPlaySession::cPlaySession(cLevel& level, cVec2& ball, cVec2& crate) : level(level), ball(ball), crate(crate)
{
    history.reserve(kHistoryRoom);
    redoHistory.reserve(kHistoryRoom);
    historySteps.reserve(kHistoryRoom);
    redoSteps.reserve(kHistoryRoom);
}

cPlaySession::~cPlaySession()
{
    StopBestSearch();
}

void cPlaySession::Begin()
{
    sliding = false;
    moveCount = 0;
    history.clear();
    redoHistory.clear();
    historySteps.clear();
    redoSteps.clear();
    hintsUsed = 0;
    // Saved after the count is zeroed, so loading it in Restart also brings the count back to 0.
    start = Save();
    Settled();

    // The search gets its own copy of the board, and the session's stop
    // token: a level left mid-search ends its search at once.
    StopBestSearch();
    // Reset only once the old thread is joined; otherwise it could still write the previous
    // level's result over these.
    best = -1;
    searchDone = false;
    std::array<char, kBoardSize> record;
    std::memcpy(record.data(), level.board, kBoardSize);
    const std::size_t budget = bestSearchStates;
    search = std::jthread([this, record, budget](std::stop_token stop) {
        cSolveOptions options;
        // Switch adds nothing to moveCount, so the search must not charge for switches if the two
        // counts are to compare.
        options.freeSwitches = true;
        options.maxStates = budget;
        options.stop = std::move(stop);
        const cSolution solution = SolveLevel(record.data(), options);
        if (solution.status == eSolveStatus::Solved)
            best = solution.Pushes();
        // Set after best, so a reader that sees true also reads the final count.
        searchDone = true;
    });
}

void cPlaySession::StopBestSearch()
{
    // Not joinable before the first Begin or after an earlier stop, so repeated calls do nothing.
    if (!search.joinable())
        return;
    search.request_stop();
    search.join();
}

bool cPlaySession::BestSearchDone() const
{
    return searchDone;
}

int cPlaySession::BestCount() const
{
    return searchDone ? best.load() : -1;
}

// ---------------------------------------------------------------------------
// Steps

bool cPlaySession::Push(std::int8_t dx, std::int8_t dy)
{
    if (sliding)
        return false;
    // Kept for undo; redo stays until the slide turns out to be a move.
    history.push_back(Save());
    historySteps.push_back(dx < 0 ? 'l' : dx > 0 ? 'r' : dy < 0 ? 'u' : 'd');
    sliding = true;
    dirX = dx;
    dirY = dy;
    slideStart = ActivePosition();
    // Comes after Save, so the undo position still has the piece on its tile.
    level.ClearTileAt(ActivePosition());
    return true;
}

cSlideStep cPlaySession::Slide(int elapsed)
{
    cSlideStep step;
    if (!sliding)
        return step;
    // The putOut list can hold flames from earlier frames; only those burning now are reported.
    // Column 3, row 2 is index 3 + 16 * 2 = 35.
    burningBefore.fill(false);
    for (const cFlameNode* node = level.flames; node; node = node->next)
        burningBefore[node->col + kBoardColumns * node->row] = true;
    cVec2& position = ActivePosition();
    step.result = level.Move(position, dirX, dirY, cVec2{kSlideSpeed, kSlideSpeed}, elapsed);
    step.stopped = (step.result & cLevel::kStopped) != 0;
    step.solved = level.IsSolved();
    if (step.result & cLevel::kFlamePutOut) {
        for (const cFlameNode* node = level.putOut; node; node = node->next)
            if (burningBefore[node->col + kBoardColumns * node->row])
                step.putOut[step.putOutCount++] = {node->col, node->row};
        // This slide counts among the slides, whether it has stopped or not.
        const int bestCount = BestCount();
        // moveCount grows only at the stop below, hence the + 1: with 11 slides counted and a best
        // of 12, this one still qualifies.
        step.solvedWithinBest = step.solved && bestCount >= 0 && moveCount + 1 <= bestCount;
    }
    if (step.stopped) {
        sliding = false;
        // A push against an obstacle is no move, and nothing to undo.
        if (position.x == slideStart.x && position.y == slideStart.y) {
            history.pop_back();
            historySteps.pop_back();
        } else {
            ++moveCount;
            step.counted = true;
            redoHistory.clear();
            redoSteps.clear();
            Settled(true);
        }
    }
    return step;
}

bool cPlaySession::Switch()
{
    if (sliding)
        return false;
    Record('s');
    level.ballActive = level.ballActive ? 0 : 1;
    // The board is the same: its verdict stands, only the hint goes.
    hint = eHint::Idle;
    return true;
}

bool cPlaySession::Restart()
{
    if (sliding)
        return false;
    // With nothing played nothing is recorded, so steps waiting for redo survive.
    if (!history.empty())
        Record('x');
    Load(start);
    Settled();
    return true;
}

bool cPlaySession::Undo()
{
    if (sliding || history.empty())
        return false;
    redoHistory.push_back(Save());
    redoSteps.push_back(historySteps.back());
    // Loaded before the pop, which destroys the entry. With steps "lus", undo leaves "lu" and
    // hands "s" to redo.
    Load(history.back());
    history.pop_back();
    historySteps.pop_back();
    Settled();
    return true;
}

bool cPlaySession::Redo()
{
    if (sliding || redoHistory.empty())
        return false;
    // Pushed directly because Record would empty the redo stack being read.
    history.push_back(Save());
    historySteps.push_back(redoSteps.back());
    Load(redoHistory.back());
    redoHistory.pop_back();
    redoSteps.pop_back();
    Settled();
    return true;
}

// ---------------------------------------------------------------------------
// Positions

cPlaySession::cPosition cPlaySession::Save() const
{
    cPosition position;
    level.Snapshot(position.level);
    position.ball = ball;
    position.crate = crate;
    position.moveCount = moveCount;
    return position;
}

void cPlaySession::Load(const cPosition& position)
{
    level.Restore(position.level);
    ball = position.ball;
    crate = position.crate;
    // Undoing a restart made after 9 slides therefore shows 9 again.
    moveCount = position.moveCount;
}

// Drops redo at once, unlike Push, because a switch or restart cannot turn out to be blocked.
void cPlaySession::Record(char step)
{
    history.push_back(Save());
    historySteps.push_back(step);
    redoHistory.clear();
    redoSteps.clear();
}
