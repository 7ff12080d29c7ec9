// SPDX-License-Identifier: GPL-3.0-or-later
// Fresh levels on demand: for each of the four difficulty bands a set of
// levels the game makes itself, "Fresh 1 Easy" to "Fresh 4 Expert". Each is
// an ordinary set file in "./Levels" (so the editor opens it and the
// progress file keeps its place), grown by the level search one level at a
// time on a worker thread, ahead of the player: the level after the one
// being played is made while it is played.
//
// A fresh level never repeats a level of its set: the search rejects the
// walls and the solution shape of every level already in the file. The
// seed of each new level comes from the set's bytes, so the same set
// always grows the same way.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "Difficulty.h"
#include "LevelMaker.h"

// The fresh set of a band (0 easiest ... 3 hardest): "Fresh 1 Easy".
std::string FreshSetName(int band);
// The band of a fresh set's name; -1 for any other set.
int FreshBand(const std::string& setName);

// How the game searches a fresh level of a band: a 12 x 10 region with a
// frame, the board shape taking turns from level to level, at most 30 000
// positions a level (larger ones are passed over: they cost the most to
// judge), the search ending at the first fitting design.
cMakerSettings FreshMakerSettings(int band, int levelNumber, std::uint64_t seed);

// A new level for the fresh set of a band that holds `levels` (whole
// records): in the band, repeating none of them. Empty when the search was
// stopped or found nothing.
std::string MakeFreshLevel(int band, const std::string& levels, std::stop_token stop = {});

// Makes one more level for the fresh set of a band and appends it to the
// set's file (written whole beside it, then renamed over it). False when
// the search was stopped or found nothing; the file is unchanged then.
bool GrowFreshSet(int band, std::stop_token stop = {});

// The number of whole levels in a fresh set's file; 0 when there is none.
int FreshSetLevels(int band);

// A worker that grows fresh sets in the background.
class cFreshGrower {
public:
    cFreshGrower();
    // Stops the search under way (it ends within one judged design) and
    // waits for the thread.
    ~cFreshGrower();
    cFreshGrower(const cFreshGrower&) = delete;
    cFreshGrower& operator=(const cFreshGrower&) = delete;

    // Grows the set of the band until it holds at least `levels` levels.
    void Want(int band, int levels);
    // Waits until every set holds what was asked (or a search failed).
    void Wait();
    // Nothing is being grown.
    bool Idle();

private:
    std::mutex mutex;
    std::condition_variable_any changed;
    int wanted[kDifficultyBands] = {};
    bool busy = false;
    std::jthread worker;

    void Run(std::stop_token stop);
};
