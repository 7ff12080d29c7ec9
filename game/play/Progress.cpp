#include "Progress.h"

#include "Files.h"
#include "SetFile.h"
#include "Ini.h"

#include <string>

namespace {

// The section that holds a set's "Max" and "Nb": the set's name. A section
// name ends at its first ']', so a name holding ']' is kept in another form:
// '/' followed by the name with '%' written "%25" and ']' written "%5D".
// No file name holds '/', so that form never meets the section of a set
// stored under its own name, and names without ']' keep their sections as
// they always had them. Blanks around the name are dropped first, as they
// are for every section name, so "Beta]" and " Beta] " share one section.
std::string SectionOf(const std::string& setName)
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

} // namespace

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
    return GetPrivateProfileIntA(SectionOf(setName).c_str(), "Max", 0, kProgressFile);
}

int ReadLastLevel(const std::string& setName)
{
    return GetPrivateProfileIntA(SectionOf(setName).c_str(), "Nb", 0, kProgressFile);
}

void RecordProgress(const std::string& setName, int levelIndex)
{
    const std::string text = std::to_string(levelIndex);
    const std::string section = SectionOf(setName);
    if (levelIndex > ReadMaxLevel(setName))
        WritePrivateProfileStringA(section.c_str(), "Max", text.c_str(), kProgressFile);
    WritePrivateProfileStringA(section.c_str(), "Nb", text.c_str(), kProgressFile);
}

void ResetProgress()
{
    RemoveFile(kProgressFile);
}
