// A play session of one level at a time: the rules as the player meets them
// (pushes, switches, restarts, undo) and what the playing screen adds beside
// them: the history of steps, the move count and the best count, searched by
// the level solver on a worker thread. No OpenGL: the playing screen calls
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
#include <thread>
#include <vector>

#include "Level.h"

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
    void Record();

    // The search's results, written by its thread. The thread is declared
    // last, so that it is stopped and joined before the results go.
    std::atomic<int> best{-1};
    std::atomic<bool> searchDone{false};
    std::jthread search;
};
