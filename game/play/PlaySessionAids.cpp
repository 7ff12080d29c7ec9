// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlaySession.h"

#include <cstring>

#include "KeptLevel.h"

// The play session's aids: the hint and the dead-end verdict, and the steps
// played back when a level left unsolved is resumed.

// ---------------------------------------------------------------------------
// Hint and verdict

void cPlaySession::Settled(bool slid)
{
    hint = eHint::Idle;
    // A slide keeps a dead end (none leads out of one); any other step
    // keeps it only on the board it was found for.
    deadEnd = (deadEnd && slid) || (KnownFitsBoard() && known.kind == cVerdict::eKind::DeadEnd);
    hintCounted = false;
    if (judgeEveryPosition)
        judge.Start(level.board, level.ballActive != 0);
    else
        judge.Stop();
}

bool cPlaySession::KnownFitsBoard() const
{
    return knownValid && std::memcmp(knownBoard.data(), level.board, kBoardSize) == 0;
}

void cPlaySession::AskHint()
{
    if (sliding)
        return;
    if (hint == eHint::Idle)
        hint = eHint::Thinking;
    // The verdict at hand serves when it was given for this board, and for
    // this active piece when it names a step (which prefers that piece).
    const bool active = level.ballActive != 0;
    const bool fits = KnownFitsBoard() && (known.kind != cVerdict::eKind::Solvable || knownBallActive == active);
    const bool judging = judge.Started() && std::memcmp(judge.Board(), level.board, kBoardSize) == 0 &&
                         judge.BallActive() == active;
    if (!fits && !judging)
        judge.Start(level.board, active);
    Update();
}

void cPlaySession::Update()
{
    if (judge.Ready() && std::memcmp(judge.Board(), level.board, kBoardSize) == 0 &&
        !(knownValid && knownBallActive == judge.BallActive() && KnownFitsBoard())) {
        known = judge.Verdict();
        std::memcpy(knownBoard.data(), judge.Board(), kBoardSize);
        knownBallActive = judge.BallActive();
        knownValid = true;
    }
    if (!sliding && KnownFitsBoard())
        deadEnd = known.kind == cVerdict::eKind::DeadEnd;
    if (hint != eHint::Thinking || sliding || !KnownFitsBoard())
        return;
    if (known.kind == cVerdict::eKind::Solvable) {
        if (knownBallActive != (level.ballActive != 0))
            return; // a verdict for the other piece: the one asked for comes next
        hint = eHint::Step;
        if (!hintCounted)
            ++hintsUsed;
        hintCounted = true;
    } else if (known.kind == cVerdict::eKind::DeadEnd) {
        hint = eHint::DeadEnd;
    } else if (known.kind == cVerdict::eKind::Unknown) {
        hint = eHint::Unknown;
    }
}

bool cPlaySession::DeadEnd() const
{
    return deadEnd;
}

bool cPlaySession::VerdictPending() const
{
    return !sliding && judge.Started() && !judge.Ready() &&
           std::memcmp(judge.Board(), level.board, kBoardSize) == 0;
}

// ---------------------------------------------------------------------------
// Steps

std::string cPlaySession::Steps() const
{
    // A slide under way has its letter already: the position before it is
    // the one kept.
    return sliding ? historySteps.substr(0, historySteps.size() - 1) : historySteps;
}

bool cPlaySession::Resume(const std::string& steps, int hints)
{
    // One call of this many milliseconds ends any slide on the board.
    constexpr int kLongSlide = 1'000'000;
    const bool judging = judgeEveryPosition;
    judgeEveryPosition = false;
    bool fits = !sliding && history.empty();
    for (char step : steps) {
        if (!fits)
            break;
        switch (step) {
        case 'l': case 'u': case 'r': case 'd': {
            const std::int8_t dx = step == 'l' ? -1 : step == 'r' ? 1 : 0;
            const std::int8_t dy = step == 'u' ? -1 : step == 'd' ? 1 : 0;
            Push(dx, dy);
            cSlideStep slide;
            while (sliding)
                slide = Slide(kLongSlide);
            fits = slide.counted && !slide.solved;
            break;
        }
        case 's': fits = Switch(); break;
        case 'x': fits = !history.empty() && Restart(); break;
        default: fits = false; break;
        }
    }
    judgeEveryPosition = judging;
    if (!fits) {
        Load(start);
        history.clear();
        redoHistory.clear();
        historySteps.clear();
        redoSteps.clear();
    }
    hintsUsed = fits && hints > 0 ? hints : 0;
    Settled();
    return fits;
}
