// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetSearch.h"

#include "Files.h"
#include "SetFile.h"

namespace {
// Walks the level-set files through one folder listing and an index into it, so Next, SetName and
// FileSize all depend on what the last Start found.
const std::size_t kExtensionLength = std::string(kSetExtension).size();
} // namespace

bool cSetSearch::Start()
{
    std::vector<std::string> found = FindFiles(kLevelsFolder, std::string("*") + kSetExtension);
    names.clear();
    for (std::string& name : found)
        if (name.size() - kExtensionLength <= kMaxSetName)
            names.push_back(std::move(name));
    index = 0;
    return IsOpen();
}

bool cSetSearch::Next()
{
    // Adding to index, rather than subtracting from size(), keeps an empty list from wrapping
    // round to a huge bound.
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
    return ::FileSize(LevelsPath(names[index]));
}
