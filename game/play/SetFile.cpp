/*
 * Derives a set's kept name, file name and path by plain string work, without touching the disk.
 */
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
