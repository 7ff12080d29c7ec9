// SPDX-License-Identifier: GPL-3.0-or-later
// Where a level set lives: the file "<name>.niv" in the folder "./Levels"
// (found without regard to case, as every game path is). The game keeps at
// most kMaxSetName characters of a set's name: the playing screen, the
// progress file and the set search all go by the kept name, so a set whose
// name is longer is not offered at all.
#pragma once
#include <cstddef>
#include <string>

inline constexpr const char* kLevelsFolder = "./Levels";
inline constexpr const char* kSetExtension = ".niv";
inline constexpr std::size_t kMaxSetName = 32;
// The most levels a set holds: the editor opens no larger file, and the
// tools read no more than this of a file.
inline constexpr long long kMaxSetLevels = 100000;

// The first kMaxSetName characters of a set's name.
std::string KeptSetName(const std::string& setName);

// The file name of a set: "<name>.niv".
std::string SetFileName(const std::string& setName);

// The path of a file in the levels folder: "./Levels/<fileName>".
std::string LevelsPath(const std::string& fileName);

// The section that holds a set's keys in the game's ini files (progress,
// records, the level in progress): the set's name, or for a name holding
// ']', which would end a section name, a form that cannot open another
// section and cannot be the name of a set (see SetFile.cpp).
std::string SetSection(const std::string& setName);
