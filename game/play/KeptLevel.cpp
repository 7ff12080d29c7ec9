// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeptLevel.h"

#include "Files.h"
#include "Ini.h"
#include "Level.h"
#include "SetFile.h"

#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// Stores one unfinished level per set as a single text value in an ini file and gives it back only
// when it is valid as a whole. ReadKeptLevel cuts the value up from the left, TakeNumber taking
// both numbers and the next blank parting board from steps. Valid is the shared gate: reading and
// writing both pass through it, so the two agree on what an entry may hold.
constexpr const char* kKey = "Kept";
// Room for the longest valid entry: two numbers, the board and the steps.
constexpr std::size_t kEntryRoom = 2 * 12 + kBoardSize + kMaxKeptSteps + 4;
// Seven digits at most, so the count stays within its share of the 2 * 12 characters in
// kEntryRoom.
constexpr int kMaxHints = 1'000'000;

bool ValidBoard(std::string_view board)
{
    if (board.size() != static_cast<std::size_t>(kBoardSize))
        return false;
    // strchr also finds the terminator of its string, so a zero character would pass as a letter
    // without its own test.
    for (char tile : board)
        if (!std::strchr("WFBCV", tile) || tile == '\0')
            return false;
    return true;
}

bool ValidSteps(std::string_view steps)
{
    // An entry needs at least one step; a level not yet played is refused.
    if (steps.empty() || steps.size() > kMaxKeptSteps)
        return false;
    for (char step : steps)
        if (step == '\0' || !std::strchr(kKeptStepLetters, step))
            return false;
    return true;
}

bool Valid(const cKeptLevel& kept)
{
    return kept.levelIndex >= 0 && kept.hints >= 0 && kept.hints <= kMaxHints && ValidBoard(kept.board) &&
           ValidSteps(kept.steps);
}

// A whole number from 0 to INT_MAX followed by one blank; moves text past both.
bool TakeNumber(std::string_view& text, int& number)
{
    auto [after, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The end is tested before *after is read. from_chars accepts a minus sign, hence the test for
    // negatives. "12 3" gives 12 and leaves "3".
    if (error != std::errc() || after == text.data() + text.size() || *after != ' ' || number < 0)
        return false;
    text.remove_prefix(static_cast<std::size_t>(after - text.data()) + 1);
    return true;
}

} // namespace

bool ReadKeptLevel(const std::string& setName, cKeptLevel& kept)
{
    std::vector<char> value(kEntryRoom + 2);
    const unsigned length = GetPrivateProfileStringA(SetSection(setName).c_str(), kKey, "", value.data(),
                                                     static_cast<unsigned>(value.size()), kKeptFile);
    // An entry that filled the room was longer than any valid one.
    if (length >= kEntryRoom)
        return false;
    std::string_view text(value.data(), length);
    cKeptLevel read;
    if (!TakeNumber(text, read.levelIndex) || !TakeNumber(text, read.hints))
        return false;
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos)
        return false;
    read.board.assign(text.substr(0, blank));
    read.steps.assign(text.substr(blank + 1));
    if (!Valid(read))
        return false;
    // Assigned only after every check, so a failed read leaves the caller's kept untouched.
    kept = std::move(read);
    return true;
}

bool WriteKeptLevel(const std::string& setName, const cKeptLevel& kept)
{
    if (!Valid(kept))
        return false;
    const std::string value = std::to_string(kept.levelIndex) + ' ' + std::to_string(kept.hints) + ' ' + kept.board +
                              ' ' + kept.steps;
    return WritePrivateProfileStringA(SetSection(setName).c_str(), kKey, value.c_str(), kKeptFile);
}

void ForgetKeptLevel(const std::string& setName)
{
    // Only a file that holds an entry for the set is touched.
    char probe[2];
    if (GetPrivateProfileStringA(SetSection(setName).c_str(), kKey, "", probe, sizeof probe, kKeptFile) > 0)
        WritePrivateProfileStringA(SetSection(setName).c_str(), kKey, "", kKeptFile);
}

void ResetKeptLevels()
{
    RemoveFile(kKeptFile);
}
