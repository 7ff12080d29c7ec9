// SPDX-License-Identifier: GPL-3.0-or-later
#include "Progress.h"

#include "Files.h"
#include "SetFile.h"
#include "Ini.h"

#include <string>

// Reads and writes the progress keys straight from and to the ini file, with no copy held here
// between calls. The functions for one set all name their section through SetSection, so reads
// find what RecordProgress wrote.
std::string ReadLastSetName()
{
    char name[kMaxSetName + 1];
    GetPrivateProfileStringA(":LastLevel", "Name", "", name, sizeof name, kProgressFile);
    return name;
}

void WriteLastSetName(const std::string& setName)
{
    WritePrivateProfileStringA(":LastLevel", "Name", setName.c_str(), kProgressFile);
}

int ReadMaxLevel(const std::string& setName)
{
    return GetPrivateProfileIntA(SetSection(setName).c_str(), "Max", 0, kProgressFile);
}

int ReadLastLevel(const std::string& setName)
{
    return GetPrivateProfileIntA(SetSection(setName).c_str(), "Nb", 0, kProgressFile);
}

void RecordProgress(const std::string& setName, int levelIndex)
{
    const std::string text = std::to_string(levelIndex);
    const std::string section = SetSection(setName);
    // With Max at 7, leaving level 3 changes only Nb. Leaving level 0 of a new set writes no Max,
    // which reads as 0 anyway.
    if (levelIndex > ReadMaxLevel(setName))
        WritePrivateProfileStringA(section.c_str(), "Max", text.c_str(), kProgressFile);
    WritePrivateProfileStringA(section.c_str(), "Nb", text.c_str(), kProgressFile);
}

void ResetProgress()
{
    RemoveFile(kProgressFile);
}
