// SPDX-License-Identifier: GPL-3.0-or-later
#include "FreshLevels.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Files.h"
#include "Level.h"
#include "SetFile.h"

namespace {

// The board shapes a fresh set takes in turn.
constexpr eBoardShape kShapes[] = {eBoardShape::Scatter, eBoardShape::Rooms, eBoardShape::Symmetric,
                                   eBoardShape::Open, eBoardShape::Sparse};

std::string FreshSetPath(int band)
{
    return ResolvePath(LevelsPath(SetFileName(FreshSetName(band))));
}

// The set's bytes, whole levels only, at most as many as a set holds.
std::string ReadFreshSet(int band)
{
    std::string bytes;
    std::FILE* file = OpenFile(LevelsPath(SetFileName(FreshSetName(band))), "rb");
    if (!file) return bytes;
    char record[kBoardSize];
    // A trailing piece shorter than kBoardSize fails the comparison and is dropped, so the result
    // is a whole number of records and callers may divide its size by kBoardSize.
    while (bytes.size() < static_cast<std::size_t>(kMaxSetLevels) * kBoardSize &&
           std::fread(record, 1, kBoardSize, file) == kBoardSize)
        bytes.append(record, kBoardSize);
    std::fclose(file);
    return bytes;
}

// Continues from h, so the caller's start value separates sequences of equal bytes; empty input
// gives h back. The product wraps modulo 2^64, and reading the bytes as unsigned keeps values
// above 127 from being sign-extended.
std::uint64_t Hash(const std::string& bytes, std::uint64_t h)
{
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001B3ull;
    return h;
}

} // namespace

std::string FreshSetName(int band)
{
    if (band < 0 || band >= kDifficultyBands) return "";
    return "Fresh " + std::to_string(band + 1) + " " + kDifficultyBandTable[band].name;
}

int FreshBand(const std::string& setName)
{
    for (int band = 0; band < kDifficultyBands; ++band)
        if (setName == FreshSetName(band)) return band;
    return -1;
}

cMakerSettings FreshMakerSettings(int band, int levelNumber, std::uint64_t seed)
{
    cMakerSettings settings;
    settings.seed = seed;
    settings.steps = 600;
    settings.column = 2;
    settings.row = 1;
    settings.width = 12;
    settings.height = 10;
    // Level number 7 gives 7 % 5 = 2, the symmetric shape.
    settings.shape = kShapes[levelNumber % (sizeof kShapes / sizeof kShapes[0])];
    settings.minFlames = 2;
    // From 3 flames at most in band 0 to 6 in band 3.
    settings.maxFlames = 3 + band;
    settings.maxStates = 30000;
    settings.minDifficulty = kDifficultyBandTable[band].minimum;
    settings.maxDifficulty = kDifficultyBandTable[band].maximum;
    settings.maxSlides = 30;
    settings.firstInBand = true;
    return settings;
}

int FreshSetLevels(int band)
{
    return static_cast<int>(ReadFreshSet(band).size() / kBoardSize);
}

std::string MakeFreshLevel(int band, const std::string& levels, std::stop_token stop)
{
    if (band < 0 || band >= kDifficultyBands) return "";
    const int count = static_cast<int>(levels.size() / kBoardSize);
    // Adding the band to the start value gives the four empty sets different seeds, as hashing no
    // bytes returns that value. A change to the hash changes which levels a set grows next.
    cLevelMaker maker(FreshMakerSettings(band, count, Hash(levels, 0xCBF29CE484222325ull + band)));
    for (int i = 0; i < count; ++i) maker.Avoid(levels.substr(static_cast<std::size_t>(i) * kBoardSize, kBoardSize));
    // A search that finds no solvable start tries the next design.
    cMadeLevel made;
    for (int design = 0; design < 4 && made.record.empty(); ++design) {
        if (stop.stop_requested()) return "";
        made = maker.Make(design, stop);
    }
    return made.record;
}

bool GrowFreshSet(int band, std::stop_token stop)
{
    if (band < 0 || band >= kDifficultyBands) return false;
    const std::string bytes = ReadFreshSet(band);
    // A full set counts as a failure to grow, which also ends the loop in Run.
    if (bytes.size() >= static_cast<std::size_t>(kMaxSetLevels) * kBoardSize) return false;
    const std::string record = MakeFreshLevel(band, bytes, stop);
    if (record.empty()) return false;
    // Written beside the set and renamed over it: a shipped set's link is
    // replaced by the player's own grown copy, and a reader never sees half
    // a level.
    const std::string path = FreshSetPath(band);
    // Being in the same folder as the set, the temporary file can take its place by a plain
    // rename.
    const std::string temporary = path + ".tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) return false;
    const std::string grown = bytes + record;
    bool written = std::fwrite(grown.data(), 1, grown.size(), out) == grown.size();
    // fclose comes first in the expression so that the file is closed even after a short write. It
    // also flushes the buffer, so a full disk may show only here.
    written = std::fclose(out) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// The thread starts running inside this constructor. It relies on worker being the last member
// declared: the mutex, the condition and the counts exist before it starts, and they outlive it at
// destruction.
cFreshGrower::cFreshGrower() : worker([this](std::stop_token stop) { Run(stop); }) {}

cFreshGrower::~cFreshGrower()
{
    // The stop request ends the search or the wait in Run; the jthread's own destructor then joins
    // the thread.
    worker.request_stop();
    changed.notify_all();
}

void cFreshGrower::Want(int band, int levels)
{
    if (band < 0 || band >= kDifficultyBands) return;
    std::lock_guard<std::mutex> lock(mutex);
    // A request can only raise the target: asking for 3 levels while 5 are wanted changes nothing.
    if (levels > wanted[band]) wanted[band] = levels;
    changed.notify_all();
}

void cFreshGrower::Wait()
{
    std::unique_lock<std::mutex> lock(mutex);
    // Also returns after a failed search, since Run clears the request then too; callers must
    // check whether the level is really there.
    changed.wait(lock, [this] {
        if (busy) return false;
        for (int want : wanted)
            if (want > 0) return false;
        return true;
    });
}

bool cFreshGrower::Idle()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (busy) return false;
    for (int want : wanted)
        if (want > 0) return false;
    return true;
}

void cFreshGrower::Run(std::stop_token stop)
{
    std::unique_lock<std::mutex> lock(mutex);
    while (!stop.stop_requested()) {
        int band = -1;
        // The lowest band with a request goes first.
        for (int b = 0; b < kDifficultyBands && band < 0; ++b)
            if (wanted[b] > 0) band = b;
        if (band < 0) {
            // Besides a notification, a stop request ends this wait, and the loop condition then
            // sees it.
            changed.wait(lock, stop, [this] {
                for (int want : wanted)
                    if (want > 0) return true;
                return false;
            });
            continue;
        }
        const int want = wanted[band];
        busy = true;
        // The search can take long, so it runs unlocked: Want and Idle stay quick for the calling
        // thread, and busy tells them that work is under way.
        lock.unlock();
        // Grown one level at a time, each read afresh: the file is the
        // one record of what exists.
        bool grew = true;
        while (grew && !stop.stop_requested() && FreshSetLevels(band) < want) grew = GrowFreshSet(band, stop);
        lock.lock();
        busy = false;
        // Done (or failed: nothing more is tried until asked again).
        if (wanted[band] == want) wanted[band] = 0;
        changed.notify_all();
    }
}
