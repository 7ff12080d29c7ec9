// SPDX-License-Identifier: GPL-3.0-or-later
#include "PositionJudge.h"

#include "Level.h"

#include <cstring>

namespace {

// Turns solver results into verdicts and produces them on one background thread. Start copies the
// position under the lock, raises the generation, cancels the running search and wakes Work. Work
// calls JudgePosition with the lock released and publishes the result through ready only if the
// generation is still the same.
const std::int8_t kDx[4] = {-1, 0, 1, 0};
const std::int8_t kDy[4] = {0, -1, 0, 1};

bool NoFlame(const char* board)
{
    return std::memchr(board, 'F', kBoardSize) == nullptr;
}

cVerdict::eKind KindOf(eSolveStatus status)
{
    switch (status) {
    case eSolveStatus::Solved: return cVerdict::eKind::Solvable;
    case eSolveStatus::Unsolvable: return cVerdict::eKind::DeadEnd;
    case eSolveStatus::Cancelled: return cVerdict::eKind::Stopped;
    // Running out of the state budget proves nothing about the position, so TooLarge must not
    // become DeadEnd.
    case eSolveStatus::Unfit:
    case eSolveStatus::TooLarge: break;
    }
    return cVerdict::eKind::Unknown;
}

} // namespace

std::string PushedBoard(const char* board, bool ball, eAction direction)
{
    std::string after(board, kBoardSize);
    if (direction == eAction::Switch)
        return after;
    cLevel level;
    cVec2 ballPos, cratePos;
    level.Load(board, ballPos, cratePos);
    level.ballActive = ball ? 1 : 0;
    cVec2& piece = ball ? ballPos : cratePos;
    level.ClearTileAt(piece);
    // The enum value indexes kDx and kDy, so the directions must be numbered 0 to 3 as left, up,
    // right, down; Switch has no entry and has returned above.
    const int d = static_cast<int>(direction);
    // One step longer than the board carries the piece to its stop; the
    // loop guards against a Move that would take more than one call.
    const int longStep = static_cast<int>(2.0f * kBoardColumns / kSlideSpeed);
    for (int call = 0; call < kBoardSize; ++call)
        if (level.Move(piece, kDx[d], kDy[d], {kSlideSpeed, kSlideSpeed}, longStep) & cLevel::kStopped)
            break;
    after.assign(level.board, kBoardSize);
    return after;
}

cVerdict JudgePosition(const char* board, bool ballActive, const cSolveOptions& options)
{
    cVerdict verdict;
    // SolveLevel rejects a board without a flame as unfit, which KindOf would turn into Unknown,
    // so a solved board must be caught first.
    if (NoFlame(board)) {
        verdict.kind = cVerdict::eKind::Solved;
        return verdict;
    }
    cSolveOptions fewestSlides = options;
    fewestSlides.freeSwitches = true;
    const cSolution solution = SolveLevel(board, fewestSlides);
    verdict.kind = KindOf(solution.status);
    if (verdict.kind != cVerdict::eKind::Solvable)
        return verdict;

    // The solution's actions start with the ball active: a switch first
    // means the crate moves first.
    bool ball = true;
    for (eAction action : solution.actions) {
        if (action == eAction::Switch) {
            ball = !ball;
            continue;
        }
        verdict.direction = action;
        break;
    }
    verdict.pushBall = ball;
    verdict.slidesLeft = solution.Pushes();
    if (ball == ballActive)
        return verdict;

    // The search tries the ball first; when a push of the active piece is
    // as short, hint that instead of a switch.
    for (eAction direction : {eAction::Left, eAction::Up, eAction::Right, eAction::Down}) {
        const std::string after = PushedBoard(board, ballActive, direction);
        if (std::memcmp(after.data(), board, kBoardSize) == 0)
            continue;
        // A push that puts out the last flame is tested here because SolveLevel would call the
        // board after it unfit. Otherwise the rest must need one slide less: with slidesLeft 3, a
        // push counts only if 2 slides solve the board it leaves.
        bool asShort = NoFlame(after.data()) && verdict.slidesLeft == 1;
        if (!asShort && verdict.slidesLeft > 1) {
            const cSolution rest = SolveLevel(after.data(), fewestSlides);
            // A cancelled search leaves the comparison undecided, so the whole verdict is given
            // up. One that runs out of budget just does not count, and the next direction is
            // tried.
            if (rest.status == eSolveStatus::Cancelled) {
                verdict.kind = cVerdict::eKind::Stopped;
                return verdict;
            }
            asShort = rest.status == eSolveStatus::Solved && rest.Pushes() + 1 == verdict.slidesLeft;
        }
        if (asShort) {
            verdict.pushBall = ballActive;
            verdict.direction = direction;
            return verdict;
        }
    }
    return verdict;
}

cPositionJudge::cPositionJudge(std::size_t maxStates) : maxStates(maxStates) {}

cPositionJudge::~cPositionJudge()
{
    if (!worker.joinable())
        return;
    {
        std::lock_guard<std::mutex> guard(lock);
        searchStop.request_stop();
    }
    worker.request_stop();
    worker.join();
}

void cPositionJudge::Start(const char* newBoard, bool active)
{
    // These three fields are used without the lock, so Start, Stop and the getters for them belong
    // on one thread.
    std::memcpy(board.data(), newBoard, kBoardSize);
    ballActive = active;
    started = true;
    {
        // Under the lock, so that no verdict of an earlier position can
        // come in after it.
        std::lock_guard<std::mutex> guard(lock);
        ready.store(false, std::memory_order_release);
        asked = board;
        askedBallActive = active;
        // If two Starts come during the search of generation 5, the count is 7 when it ends: its
        // result is dropped, and the worker goes straight to 7 because asked was overwritten.
        ++askedGeneration;
        pending = true;
        searchStop.request_stop();
    }
    if (!worker.joinable())
        worker = std::jthread([this](std::stop_token quit) { Work(quit); });
    // A notification sent before the worker waits is not lost, since the wait checks pending
    // first.
    wake.notify_one();
}

void cPositionJudge::Stop()
{
    started = false;
    std::lock_guard<std::mutex> guard(lock);
    ready.store(false, std::memory_order_release);
    ++askedGeneration;
    pending = false;
    searchStop.request_stop();
}

void cPositionJudge::Work(std::stop_token quit)
{
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        wake.wait(guard, quit, [&] { return pending; });
        if (quit.stop_requested())
            return;
        pending = false;
        const std::uint64_t generation = askedGeneration;
        const std::array<char, kBoardSize> record = asked;
        const bool active = askedBallActive;
        // A stop source stays stopped once requested, so each search needs a fresh one; with the
        // old one it would be cancelled at once.
        searchStop = std::stop_source();
        cSolveOptions options;
        options.maxStates = maxStates;
        options.stop = searchStop.get_token();
        guard.unlock();
        const cVerdict found = JudgePosition(record.data(), active, options);
        guard.lock();
        // A verdict for a position asked for since, or stopped, is dropped.
        if (generation == askedGeneration && found.kind != cVerdict::eKind::Stopped) {
            verdict = found;
            ready.store(true, std::memory_order_release);
        }
    }
}

cVerdict cPositionJudge::Verdict() const
{
    // Start and Stop leave the old value in verdict, so ready alone keeps an outdated one from
    // being returned.
    if (!Ready())
        return {cVerdict::eKind::Stopped};
    std::lock_guard<std::mutex> guard(lock);
    return verdict;
}
