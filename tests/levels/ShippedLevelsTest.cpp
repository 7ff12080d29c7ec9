// The level sets that ship with the game: named as the player sees them,
// fit for play, solvable, and growing harder level by level.
#include "Files.h"
#include "Level.h"
#include "LevelText.h"
#include "Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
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
    cLevelFigures figures;
};

struct cShippedSet {
    std::string fileName;
    std::string designFile;
    cDesignFile designs;
    std::size_t bytes = 0;
    std::vector<cShippedLevel> levels;
};

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> names;
    std::istringstream list(text);
    for (std::string name; std::getline(list, name, '|');) names.push_back(name);
    return names;
}

std::vector<std::string> SetFileNames()
{
    return Split(CALBRA_SHIPPED_SET_FILES);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Every shipped set, read and solved once for all the tests.
const std::vector<cShippedSet>& ShippedSets()
{
    static const std::vector<cShippedSet> sets = [] {
        std::vector<cShippedSet> all;
        const std::vector<std::string> designFiles = Split(CALBRA_SHIPPED_SET_DESIGNS);
        for (const std::string& name : SetFileNames()) {
            cShippedSet set;
            set.fileName = name;
            if (all.size() < designFiles.size()) {
                set.designFile = designFiles[all.size()];
                set.designs = ParseDesigns(ReadFile(std::string(CALBRA_LEVEL_DESIGNS_DIR) + "/" + set.designFile));
            }
            std::string bytes = ReadFile(std::string(CALBRA_SHIPPED_LEVELS_DIR) + "/" + name);
            set.bytes = bytes.size();
            for (std::size_t at = 0; at + kBoardSize <= bytes.size(); at += kBoardSize) {
                cShippedLevel level;
                level.record = bytes.substr(at, kBoardSize);
                level.fewestMoves = SolveLevel(level.record.data());
                cSolveOptions pushes;
                pushes.freeSwitches = true;
                level.fewestPushes = SolveLevel(level.record.data(), pushes);
                level.figures = AnalyseLevel(level.record.data());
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
    ASSERT_GE(sets.size(), 6u);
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
    EXPECT_GE(levels, 100u);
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

TEST(ShippedLevels, NoTwoLevelsShareTheirWalls)
{
    std::map<std::string, std::string> firstWithWalls;
    for (const cShippedSet& set : ShippedSets()) {
        for (std::size_t i = 0; i < set.levels.size(); ++i) {
            std::string walls = set.levels[i].record;
            for (char& tile : walls) tile = tile == 'W' ? 'W' : '.';
            std::string where = set.fileName + " level " + std::to_string(i);
            auto [known, added] = firstWithWalls.emplace(walls, where);
            EXPECT_TRUE(added) << where << " has the walls of " << known->second;
        }
    }
}

TEST(ShippedLevels, DesignFilesMakeTheSetsAndNoteEachLevelsFigures)
{
    for (const cShippedSet& set : ShippedSets()) {
        ASSERT_FALSE(set.designFile.empty()) << set.fileName;
        EXPECT_TRUE(set.designs.errors.empty()) << set.designFile << ": " << set.designs.errors.front();
        ASSERT_EQ(set.levels.size(), set.designs.levels.size()) << set.designFile;
        for (std::size_t i = 0; i < set.levels.size(); ++i) {
            const cLevelDesign& design = set.designs.levels[i];
            EXPECT_EQ(design.record, set.levels[i].record) << set.designFile << " line " << design.line;
            // The figures beside a design are the solver's, so an author who
            // changes a level sees its new figures.
            EXPECT_EQ("figures: " + FormatFigures(set.levels[i].figures), "figures: " + FiguresNote(design))
                << set.designFile << " line " << design.line << " (" << design.title << ")";
        }
    }
}

TEST(ShippedLevels, TeachingSetIsGentleAndTheOthersBringFlamesLengthAndTraps)
{
    const std::vector<cShippedSet>& sets = ShippedSets();
    ASSERT_GE(sets.size(), 6u);
    // The teaching set: only its first few levels are over in three presses.
    int quick = 0;
    for (const cShippedLevel& level : sets.front().levels) quick += level.figures.moves <= 3;
    EXPECT_LE(quick, 3) << sets.front().fileName;

    int flameRich = 0, mostSlides = 0;
    for (std::size_t s = 1; s < sets.size(); ++s) {
        for (const cShippedLevel& level : sets[s].levels) {
            flameRich += level.figures.flames >= 6;
            mostSlides = std::max(mostSlides, level.figures.fewestPushes);
        }
    }
    EXPECT_GE(flameRich, 30);
    EXPECT_GE(mostSlides, 40);

    // In the last two sets most levels hold traps: positions reachable from
    // the start from which the level can no longer be solved.
    for (std::size_t s = sets.size() - 2; s < sets.size(); ++s) {
        std::size_t withTraps = 0;
        for (const cShippedLevel& level : sets[s].levels) withTraps += level.figures.deadPositions > 0;
        EXPECT_GT(2 * withTraps, sets[s].levels.size()) << sets[s].fileName;
    }
}
