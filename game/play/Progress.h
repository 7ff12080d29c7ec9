// SPDX-License-Identifier: GPL-3.0-or-later
// The player's progress, kept in "./Ini/Niveaux.ini": the set last started
// (section ":LastLevel", key "Name") and, per set, the highest level index
// reached ("Max") and the level index last left ("Nb").
#pragma once
#include <string>

inline constexpr const char* kProgressFile = "./Ini/Niveaux.ini";

// The name of the set last started; empty when none. At most kMaxSetName characters.
std::string ReadLastSetName();

// Remembers setName as the set last started.
void WriteLastSetName(const std::string& setName);

// "Max" and "Nb" of a set; 0 when missing. A set's section is its name; a
// name holding ']', which would end a section name, is kept in a form that
// cannot open another section (see Progress.cpp).
int ReadMaxLevel(const std::string& setName);
int ReadLastLevel(const std::string& setName);

// Records the end of play in a set: "Max" rises to levelIndex when that is
// higher, "Nb" becomes levelIndex.
void RecordProgress(const std::string& setName, int levelIndex);

// Forgets all progress (deletes the file).
void ResetProgress();
