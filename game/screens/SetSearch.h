// SPDX-License-Identifier: GPL-3.0-or-later
// A walk over the level-set files "./Levels/*.niv" (the folder's name and the
// extension found without regard to case), in the order the listing gives
// (by name). Each Start reads the folder afresh, so sets added or removed
// while a screen is open show up at the next start.
//
// Only sets whose name (the file name without ".niv") has at most
// kMaxSetName characters are walked: the progress file and the playing
// screen keep no more, and a longer name would make the game open another
// file than the one shown.
#pragma once
#include <string>
#include <vector>

#include "SetFile.h"

class cSetSearch {
public:
    static constexpr std::size_t kMaxSetName = ::kMaxSetName;

    // Reads the folder and stands on its first set; false when there is none.
    bool Start();
    // Steps to the next set; false (staying where it stands) when none follows.
    bool Next();
    // Forgets the listing.
    void Close();

    bool IsOpen() const { return index < names.size(); }
    // The current set's name (file name without its last four characters),
    // and its file's size in bytes (-1 when it cannot be read).
    std::string SetName() const;
    long long FileSize() const;

private:
    std::vector<std::string> names; // the file names of the last listing
    std::size_t index = 0;          // the current one; names.size() when closed
};
