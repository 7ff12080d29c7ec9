// SPDX-License-Identifier: GPL-3.0-or-later
#include "Records.h"

#include "Files.h"
#include "Ini.h"
#include "SetFile.h"

#include <charconv>
#include <string_view>

namespace {

// Keeps the best result of each level as a short text value in the records file. RecordSolve reads
// the old record, merges the new solve into it and writes it back only when something changed.
// Every read goes through Parse, so a damaged value counts as unsolved and the next valid solve
// replaces it.
std::string KeyOf(int levelIndex)
{
    return "Level" + std::to_string(levelIndex);
}

// "<moves> <0|1>" with moves from 1 to kMaxRecordMoves; anything else
// (other text, huge or negative numbers, a missing part) is no record.
cLevelRecord Parse(std::string_view text)
{
    cLevelRecord record;
    int moves = 0;
    const char* end = text.data() + text.size();
    auto [after, error] = std::from_chars(text.data(), end, moves);
    if (error != std::errc() || moves < 1 || moves > kMaxRecordMoves)
        return record;
    // Exactly a blank and one digit must follow the number: "12 1" passes, "12 10" and "12" do
    // not. The length is tested first so that both characters exist before they are read.
    if (end - after != 2 || after[0] != ' ' || (after[1] != '0' && after[1] != '1'))
        return record;
    record.solved = true;
    record.fewestMoves = moves;
    record.withoutHints = after[1] == '1';
    return record;
}

} // namespace

cLevelRecord ReadLevelRecord(const std::string& setName, int levelIndex)
{
    if (levelIndex < 0)
        return {};
    // The longest valid value, "1000000 1", has 9 characters and fits easily.
    char value[32];
    GetPrivateProfileStringA(SetSection(setName).c_str(), KeyOf(levelIndex).c_str(), "", value, sizeof value,
                             kRecordsFile);
    return Parse(value);
}

std::vector<bool> ReadSolvedLevels(const std::string& setName, int levelCount)
{
    std::vector<bool> solved(levelCount > 0 ? levelCount : 0, false);
    for (int i = 0; i < levelCount; ++i)
        solved[i] = ReadLevelRecord(setName, i).solved;
    return solved;
}

cLevelRecord RecordSolve(const std::string& setName, int levelIndex, int moves, bool usedHints)
{
    const cLevelRecord before = ReadLevelRecord(setName, levelIndex);
    if (levelIndex < 0 || moves < 1 || moves > kMaxRecordMoves)
        return before;
    cLevelRecord after;
    after.solved = true;
    // An unsolved record holds 0 moves, which would beat any real count, so solved is tested
    // first.
    after.fewestMoves = before.solved && before.fewestMoves < moves ? before.fewestMoves : moves;
    // The two figures may come from different solves: "12 0" followed by 15 moves without hints
    // becomes "12 1".
    after.withoutHints = (before.solved && before.withoutHints) || !usedHints;
    if (!before.solved || after.fewestMoves != before.fewestMoves || after.withoutHints != before.withoutHints) {
        const std::string value = std::to_string(after.fewestMoves) + (after.withoutHints ? " 1" : " 0");
        WritePrivateProfileStringA(SetSection(setName).c_str(), KeyOf(levelIndex).c_str(), value.c_str(),
                                   kRecordsFile);
    }
    return before;
}

void ResetRecords()
{
    RemoveFile(kRecordsFile);
}
