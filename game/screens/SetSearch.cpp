#include "SetSearch.h"

#include "Files.h"

namespace {
constexpr const char* kLevelsFolder = "./Levels";
constexpr std::size_t kExtensionLength = 4; // ".niv"
} // namespace

bool cSetSearch::Start()
{
    std::vector<std::string> found = FindFiles(kLevelsFolder, "*.niv");
    names.clear();
    for (std::string& name : found)
        if (name.size() - kExtensionLength <= kMaxSetName)
            names.push_back(std::move(name));
    index = 0;
    return IsOpen();
}

bool cSetSearch::Next()
{
    if (index + 1 >= names.size())
        return false;
    ++index;
    return true;
}

void cSetSearch::Close()
{
    names.clear();
    index = 0;
}

std::string cSetSearch::SetName() const
{
    if (!IsOpen())
        return {};
    return names[index].substr(0, names[index].size() - kExtensionLength);
}

long long cSetSearch::FileSize() const
{
    if (!IsOpen())
        return -1;
    return ::FileSize(std::string(kLevelsFolder) + "/" + names[index]);
}
