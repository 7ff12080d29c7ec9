// SPDX-License-Identifier: GPL-3.0-or-later
// What the solver says about a position at rest: whether the level can
// still be solved from it (a dead end when not), and the next step of a
// shortest solution from it, for a hint. Shortest means the fewest slides,
// switches costing nothing, as the move count and the best count go.
//
// cPositionJudge asks on a worker thread of its own, so that the drawing
// thread never waits for the search: a new position stops the search of the
// one before (within one expanded position), and only the verdict of the
// last position asked for is kept.
#pragma once
#include "Level.h"
#include "Solver.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

struct cVerdict {
    enum class eKind : std::uint8_t {
        Solvable, // step holds the next step of a shortest solution
        DeadEnd,  // every position reachable from here was searched; none is solved
        Solved,   // no flame burns
        Unknown,  // the search gave up within its budget, or the board is not fit for play
        Stopped,  // the search was stopped before it had an answer
    };
    eKind kind = eKind::Unknown;
    // With Solvable: the piece to push next (the ball or the crate) and the
    // direction (never eAction::Switch), and the slides still needed, this
    // one included. The piece is the active one whenever a shortest
    // solution starts with it, so a switch is hinted only when needed.
    bool pushBall = true;
    eAction direction = eAction::Left;
    int slidesLeft = 0;
};

// Judges a 192-tile board at rest (the pieces and the flames that burn)
// with the given piece active, within options.maxStates positions per search.
cVerdict JudgePosition(const char* board, bool ballActive, const cSolveOptions& options = {});

// The board after pushing one piece of a board at rest in a direction, by
// the game's rules; the same board when the piece cannot move.
std::string PushedBoard(const char* board, bool ball, eAction direction);

class cPositionJudge {
public:
    // Positions each search may visit before it gives up.
    explicit cPositionJudge(std::size_t maxStates);
    // Stops the search under way and waits for the worker to end.
    ~cPositionJudge();
    cPositionJudge(const cPositionJudge&) = delete;
    cPositionJudge& operator=(const cPositionJudge&) = delete;

    // Stops the search under way, if any, and judges this position. The
    // worker is made at the first call and then kept, so that later calls
    // allocate nothing on the caller's thread.
    void Start(const char* board, bool ballActive);
    // Stops the search under way; its verdict never comes.
    void Stop();
    // The verdict of the last position started has come.
    bool Ready() const { return ready.load(std::memory_order_acquire); }
    // The verdict, when Ready; Stopped before.
    cVerdict Verdict() const;
    // The position judged last (or being judged), with Started: false
    // before the first Start and after Stop.
    bool Started() const { return started; }
    const char* Board() const { return board.data(); }
    bool BallActive() const { return ballActive; }

private:
    void Work(std::stop_token quit);

    const std::size_t maxStates;
    // The caller's side: the position asked for last.
    std::array<char, kBoardSize> board{};
    bool ballActive = true;
    bool started = false;
    std::atomic<bool> ready{false};

    // Shared with the worker, under lock.
    mutable std::mutex lock;
    std::condition_variable_any wake;
    std::array<char, kBoardSize> asked{};
    bool askedBallActive = true;
    std::uint64_t askedGeneration = 0; // raised by every Start and Stop
    bool pending = false;              // a position waits for the worker
    std::stop_source searchStop;       // stops the search under way
    cVerdict verdict;

    std::jthread worker; // last: stopped and joined before the rest goes
};
