// The level sets that ship with the game: named as the player sees them,
// fit for play, solvable, and growing harder level by level.
#include "Files.h"
#include "Level.h"
#include "Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// How many moves a level's shortest solution may be shorter than the one of
// the level before it in the same set.
constexpr int kAllowedDrop = 0;

struct cShippedLevel {
    std::string record;
    cSolution fewestMoves;
    cSolution fewestPushes;
};

struct cShippedSet {
    std::string fileName;
    std::size_t bytes = 0;
    std::vector<cShippedLevel> levels;
};

std::vector<std::string> SetFileNames()
{
    std::vector<std::string> names;
    std::istringstream list(CALBRA_SHIPPED_SET_FILES);
    for (std::string name; std::getline(list, name, '|');) names.push_back(name);
    return names;
}

// Every shipped set, read and solved once for all the tests.
const std::vector<cShippedSet>& ShippedSets()
{
    static const std::vector<cShippedSet> sets = [] {
        std::vector<cShippedSet> all;
        for (const std::string& name : SetFileNames()) {
            cShippedSet set;
            set.fileName = name;
            std::ifstream file(std::string(CALBRA_SHIPPED_LEVELS_DIR) + "/" + name, std::ios::binary);
            std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            set.bytes = bytes.size();
            for (std::size_t at = 0; at + kBoardSize <= bytes.size(); at += kBoardSize) {
                cShippedLevel level;
                level.record = bytes.substr(at, kBoardSize);
                level.fewestMoves = SolveLevel(level.record.data());
                cSolveOptions pushes;
                pushes.freeSwitches = true;
                level.fewestPushes = SolveLevel(level.record.data(), pushes);
                set.levels.push_back(level);
            }
            all.push_back(set);
        }
        return all;
    }();
    return sets;
}

} // namespace

TEST(ShippedLevels, SetsAreNamedAndListedWithTheTeachingSetFirst)
{
    const std::vector<cShippedSet>& sets = ShippedSets();
    ASSERT_GE(sets.size(), 3u);
    std::size_t levels = 0;
    for (const cShippedSet& set : sets) {
        EXPECT_LE(set.fileName.size(), 32u) << set.fileName;
        ASSERT_GT(set.fileName.size(), 4u);
        EXPECT_EQ(".niv", set.fileName.substr(set.fileName.size() - 4)) << set.fileName;
        // The font has glyphs for printable ASCII only.
        for (char c : set.fileName) EXPECT_TRUE(c >= 32 && c < 127) << set.fileName;
        EXPECT_GT(set.levels.size(), 0u) << set.fileName;
        EXPECT_EQ(set.levels.size() * kBoardSize, set.bytes) << set.fileName;
        levels += set.levels.size();
    }
    EXPECT_GE(levels, 55u);
    // The game lists the sets in the order of its file search: the shipped
    // sets must come in the order they are meant to be played.
    const std::vector<std::string> shipped = SetFileNames();
    std::vector<std::string> listed = FindFiles(CALBRA_SHIPPED_LEVELS_DIR, "*.niv");
    std::vector<std::string> shippedInListOrder;
    for (const std::string& name : listed)
        if (std::count(shipped.begin(), shipped.end(), name)) shippedInListOrder.push_back(name);
    EXPECT_EQ(shipped, shippedInListOrder);
    EXPECT_EQ("1 First Steps.niv", listed.empty() ? "" : listed.front());
}

TEST(ShippedLevels, EveryLevelIsFitForPlayAndSolvable)
{
    for (const cShippedSet& set : ShippedSets()) {
        for (std::size_t i = 0; i < set.levels.size(); ++i) {
            const cShippedLevel& level = set.levels[i];
            EXPECT_EQ("", UnfitReason(level.record.data())) << set.fileName << " level " << i;
            for (const cSolution* solution : {&level.fewestMoves, &level.fewestPushes}) {
                ASSERT_EQ(eSolveStatus::Solved, solution->status) << set.fileName << " level " << i;
                // Played key by key at the game's frame rate, it ends the level.
                EXPECT_TRUE(ReplaySolves(level.record.data(), solution->actions, 16))
                    << set.fileName << " level " << i << ": " << FormatActions(solution->actions);
            }
            EXPECT_LE(level.fewestMoves.Length(), level.fewestPushes.Length()) << set.fileName << " level " << i;
            EXPECT_LE(level.fewestPushes.Pushes(), level.fewestMoves.Pushes()) << set.fileName << " level " << i;
        }
    }
}

TEST(ShippedLevels, EachLevelIsAtLeastAsHardAsTheOneBefore)
{
    for (const cShippedSet& set : ShippedSets()) {
        for (std::size_t i = 1; i < set.levels.size(); ++i) {
            const cShippedLevel& before = set.levels[i - 1];
            const cShippedLevel& level = set.levels[i];
            EXPECT_GE(level.fewestMoves.Length(), before.fewestMoves.Length() - kAllowedDrop)
                << set.fileName << " level " << i << " (fewest key presses)";
            EXPECT_GE(level.fewestPushes.Pushes(), before.fewestPushes.Pushes() - kAllowedDrop)
                << set.fileName << " level " << i << " (fewest pushes)";
        }
        // Each set ends harder than it starts.
        ASSERT_FALSE(set.levels.empty());
        EXPECT_GT(set.levels.back().fewestMoves.Length(), set.levels.front().fewestMoves.Length()) << set.fileName;
    }
}
