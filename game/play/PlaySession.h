// SPDX-License-Identifier: GPL-3.0-or-later
// A play session of one level at a time: the rules as the player meets them
// (pushes, switches, restarts, undo and redo) and what the playing screen
// adds beside them: the history of steps, the move count and the best count,
// searched by the level solver on a worker thread; the hint and the
// dead-end verdict, which the solver gives for the position on the board on
// a worker of their own; and the steps as letters, from which a level left
// unsolved is played back to where it was. No OpenGL: the playing screen calls
// it, plays the sounds and bursts it reports, and draws; tests drive it alone.
//
// The session plays on the level and the two piece positions that its owner
// holds (cGame's model, ballPos and cratePos), so that what is drawn is what
// the session moved.
#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "Level.h"
#include "PositionJudge.h"

// What one frame of a slide did.
struct cSlideStep {
    int result = 0;          // cLevel::Move's bits for this frame
    bool stopped = false;    // the piece came to rest
    bool counted = false;    // it came to rest away from where it started: one more move
    bool solved = false;     // no flame burns any more
    // The last flame went out within the best count.
    bool solvedWithinBest = false;
    // Flames put out in this frame, in the order of the level's putOut list.
    int putOutCount = 0;
    std::array<cTile, kBoardSize> putOut{};
};

class cPlaySession {
public:
    // A position the history can bring back.
    struct cPosition {
        cLevelSnapshot level;
        cVec2 ball, crate;
        int moveCount = 0;
    };

    // Positions the best-count search of each level may visit before it
    // gives up: about two seconds on one core at worst; the shipped levels
    // need a few thousand.
    static constexpr std::size_t kBestSearchStates = 200'000;
    // Room for this many steps of history is made once, so that playing
    // allocates nothing until a level runs longer.
    static constexpr std::size_t kHistoryRoom = 256;

    cPlaySession(cLevel& level, cVec2& ball, cVec2& crate);
    // Stops the search and waits for its thread, which ends within one
    // position of the search.
    ~cPlaySession();
    cPlaySession(const cPlaySession&) = delete;
    cPlaySession& operator=(const cPlaySession&) = delete;

    // A level has just been read into the level and the positions: this is
    // the start F2 goes back to. Empties the history, sets the count to 0 and
    // starts the level's best-count search (ending the previous one).
    void Begin();

    // Starts a slide of the active piece in direction (dx, dy): clears its
    // tile and keeps the position before it for undo. False while a piece
    // slides.
    bool Push(std::int8_t dx, std::int8_t dy);
    // One frame of the slide: elapsed milliseconds at the slide speed. A
    // slide that ends where it started was no move: nothing to undo.
    cSlideStep Slide(int elapsed);
    // Flips the active piece, kept for undo. False while a piece slides.
    bool Switch();
    // Back to the level as Begin found it: every flame burns, the ball is
    // active, the count is 0. The restart itself can be taken back, unless
    // nothing had been played. False while a piece slides.
    bool Restart();
    // Takes back the last slide, switch or restart. False while a piece
    // slides or when there is nothing to take back.
    bool Undo();
    // Plays again the last step taken back by undo; every new step (a slide
    // that moves a piece, a switch, a restart) drops the steps taken back.
    // False while a piece slides or when there is nothing to redo.
    bool Redo();
    // Steps that redo can bring back.
    std::size_t RedoSize() const { return redoHistory.size(); }

    // The steps from the level's start that undo can take back, one letter
    // each (kKeptStepLetters): "l", "u", "r", "d" a slide that moved the
    // active piece, "s" a switch, "x" a restart. A slide under way is not
    // among them.
    std::string Steps() const;
    // Plays steps from the level's start, at once, as the player made them:
    // the position and the history come back as they were, the hints used
    // are set. False, with the level back at its start and nothing to undo,
    // when the steps do not fit the level (a slide that moves nothing, or a
    // level solved on the way).
    bool Resume(const std::string& steps, int hintsUsed);
    // The level's board as Begin found it.
    const char* StartBoard() const { return start.level.board.data(); }

    // The hint and the dead-end verdict. Every position a step leaves at
    // rest is judged as it comes while judgeEveryPosition is on (the
    // dead-end warning needs it); otherwise only when a hint is asked for.
    bool judgeEveryPosition = true;
    enum class eHint : std::uint8_t {
        Idle,     // no hint asked for since the last step
        Thinking, // asked for; the solver has not answered yet
        Step,     // HintStep() holds the next step of a shortest solution
        DeadEnd,  // no way out: nothing to hint
        Unknown,  // the solver gave up within its budget
    };
    // H: the next step of a shortest solution from the position on the
    // board. It stays until the next step; asked again it shows the same.
    // Ignored while a piece slides.
    void AskHint();
    // Takes in a verdict that has come, once a frame.
    void Update();
    eHint Hint() const { return hint; }
    // With eHint::Step: the piece to push (a switch first when it is not
    // the active one) and the direction.
    const cVerdict& HintStep() const { return known; }
    // Hints shown in this level, each position counting once.
    int HintsUsed() const { return hintsUsed; }
    // The position at rest can no longer be solved, as the solver found;
    // false until it has answered. Once found it stays through the slides
    // that follow (no slide leads out of a dead end) until an undo, a redo,
    // a restart or a new level.
    bool DeadEnd() const;
    // The solver is judging the position on the board and has not answered.
    bool VerdictPending() const;

    bool Sliding() const { return sliding; }
    // Slides of this level that moved a piece (a push against an obstacle is
    // not one); taken back by undo, set to 0 by a restart.
    int MoveCount() const { return moveCount; }
    // Steps that undo can take back.
    std::size_t HistorySize() const { return history.size(); }
    // The active piece's position.
    cVec2& ActivePosition() { return level.ballActive ? ball : crate; }

    // The fewest slides that solve the level, switches costing nothing; -1
    // while searching or when the search gave up or found no solution.
    int BestCount() const;
    // The search has ended, with or without a best count.
    bool BestSearchDone() const;
    // Ends the search, if one runs, and waits for its thread.
    void StopBestSearch();
    // Positions the search of each new level may visit.
    std::size_t bestSearchStates = kBestSearchStates;

private:
    cLevel& level;
    cVec2& ball;
    cVec2& crate;

    cPosition start;                 // the level as Begin found it
    std::vector<cPosition> history;  // oldest first
    // Steps taken back, for redo: emptied by every new step and by Begin.
    std::vector<cPosition> redoHistory;
    int moveCount = 0;
    bool sliding = false;
    std::int8_t dirX = 0, dirY = 0;
    cVec2 slideStart;                // where the sliding piece started
    std::array<bool, kBoardSize> burningBefore{}; // flames burning before a frame's step

    cPosition Save() const;
    void Load(const cPosition& position);
    // Keeps the position for undo before a switch or a restart (step).
    void Record(char step);
    // A step brought a new position to rest (slid: by a slide): the hint
    // goes, the judge starts.
    void Settled(bool slid = false);
    bool KnownFitsBoard() const;

    // One letter per entry of history and of redoHistory.
    std::string historySteps, redoSteps;

    // The hint and the verdict of the position judged last.
    cPositionJudge judge{kBestSearchStates};
    eHint hint = eHint::Idle;
    int hintsUsed = 0;
    cVerdict known;                            // the verdict of knownBoard
    std::array<char, kBoardSize> knownBoard{}; // the board it was given for
    bool knownBallActive = true;
    bool knownValid = false;
    bool hintCounted = false; // the hint of this position has been counted
    bool deadEnd = false;     // see DeadEnd()

    // The search's results, written by its thread. The thread is declared
    // last, so that it is stopped and joined before the results go.
    std::atomic<int> best{-1};
    std::atomic<bool> searchDone{false};
    std::jthread search;
};
