// SPDX-License-Identifier: GPL-3.0-or-later
// The level in progress of each set, kept in "./Ini/InProgress.ini" beside
// the progress file so that a level left unsolved comes back as it was: for
// each set (its section, named as in the progress file) one key "Kept" with
// "<level> <hints> <board> <steps>": the level's index, the hints used in
// it, its board as the set file holds it (192 tile letters), and the steps
// played from its start (one letter each, see cPlaySession), whose replay
// gives the position and the undo history. One key per set, so every write
// is whole (the file is replaced atomically), and an entry is trusted only
// when every part of it is valid.
#pragma once
#include <string>

inline constexpr const char* kKeptFile = "./Ini/InProgress.ini";

// Steps above this many are taken for damage.
inline constexpr std::size_t kMaxKeptSteps = 20'000;

struct cKeptLevel {
    int levelIndex = -1;
    int hints = 0;
    std::string board; // 192 tile letters W, F, B, C, V
    std::string steps; // letters of kKeptStepLetters
};

// The letters a step may be written with.
inline constexpr const char* kKeptStepLetters = "lurdsx";

// The entry of a set; false when the file, the key or a valid entry is
// missing (kept is then left as it was).
bool ReadKeptLevel(const std::string& setName, cKeptLevel& kept);

// Keeps a set's level in progress in place of the one kept before; an
// entry that would not read back valid is not written.
bool WriteKeptLevel(const std::string& setName, const cKeptLevel& kept);

// Forgets a set's level in progress.
void ForgetKeptLevel(const std::string& setName);

// Forgets every level in progress (deletes the file).
void ResetKeptLevels();
