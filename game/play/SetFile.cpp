// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetFile.h"

std::string KeptSetName(const std::string& setName)
{
    return setName.substr(0, kMaxSetName);
}

std::string SetFileName(const std::string& setName)
{
    return setName + kSetExtension;
}

std::string LevelsPath(const std::string& fileName)
{
    return std::string(kLevelsFolder) + "/" + fileName;
}

// A set's section in the game's ini files is the set's name. A section
// name ends at its first ']', so a name holding ']' is kept in another form:
// '/' followed by the name with '%' written "%25" and ']' written "%5D".
// No file name holds '/', so that form never meets the section of a set
// stored under its own name, and names without ']' keep their sections as
// they always had them. Blanks around the name are dropped first, as they
// are for every section name, so "Beta]" and " Beta] " share one section.
std::string SetSection(const std::string& setName)
{
    if (setName.find(']') == std::string::npos)
        return setName;
    size_t begin = 0, end = setName.size();
    while (begin < end && (setName[begin] == ' ' || setName[begin] == '\t'))
        ++begin;
    while (end > begin && (setName[end - 1] == ' ' || setName[end - 1] == '\t'))
        --end;
    std::string section = "/";
    for (size_t i = begin; i < end; ++i) {
        if (setName[i] == '%')
            section += "%25";
        else if (setName[i] == ']')
            section += "%5D";
        else
            section += setName[i];
    }
    return section;
}
