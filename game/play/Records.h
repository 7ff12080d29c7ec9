// SPDX-License-Identifier: GPL-3.0-or-later
// The player's records, kept in "./Ini/Records.ini" beside the progress file:
// for each set (its section, named as in the progress file) and level (key
// "Level<index>"), the fewest moves of any solve and whether some solve used
// no hint, as "<moves> <1 or 0>". A level without a valid key is not solved.
// Each solve rewrites one key, and every write of the file is atomic.
#pragma once
#include <string>
#include <vector>

inline constexpr const char* kRecordsFile = "./Ini/Records.ini";

// Moves above this are taken for damage, not for a solve.
inline constexpr int kMaxRecordMoves = 1'000'000;

struct cLevelRecord {
    bool solved = false;
    int fewestMoves = 0;       // the fewest moves of a solve, when solved
    bool withoutHints = false; // some solve used no hint
};

// A level's record; not solved when the file, the key or a valid value is missing.
cLevelRecord ReadLevelRecord(const std::string& setName, int levelIndex);

// For each of the first levelCount levels of a set: whether it is solved.
std::vector<bool> ReadSolvedLevels(const std::string& setName, int levelCount);

// Notes a solve in moves, with or without hints, and gives the record as it
// was before it. A worse solve keeps the better record; a solve without
// hints is remembered even when it needed more moves.
cLevelRecord RecordSolve(const std::string& setName, int levelIndex, int moves, bool usedHints);

// Forgets every record (deletes the file).
void ResetRecords();
