// SPDX-License-Identifier: GPL-3.0-or-later
// The level sets that ship with the game: named as the player sees them,
// fit for play, solvable, growing harder level by level and set by set, the
// later sets hard by planning rather than length, and the teaching set
// bringing each rule with a level that needs it.
#include "Files.h"
#include "Level.h"
#include "LevelText.h"
#include "Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// How much lower a random player's expected presses (log10 E) may be than
// those of the level before it in the same set: a tenth would be a level
// clearly easier than the one before.
constexpr double kAllowedLogPressesDrop = 1.0;
// The sets from Crate Yard on, searched for planning: their median fewest
// slides is at most this.
constexpr std::size_t kFirstSearchedSet = 3;
constexpr double kMostMedianSlides = 32;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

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
    ASSERT_GE(sets.size(), 7u);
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

TEST(ShippedLevels, EachLevelIsAtLeastAsHardAsTheOneBeforeAndEachSetHarderThanTheLast)
{
    double medianBefore = -1;
    std::string setBefore;
    for (const cShippedSet& set : ShippedSets()) {
        std::vector<double> figures;
        for (std::size_t i = 0; i < set.levels.size(); ++i) {
            const cLevelFigures& level = set.levels[i].figures;
            figures.push_back(level.difficulty);
            if (i == 0) continue;
            const cLevelFigures& before = set.levels[i - 1].figures;
            EXPECT_GE(level.difficulty, before.difficulty) << set.fileName << " level " << i << " (difficulty)";
            EXPECT_GE(std::log10(level.randomKeys), std::log10(before.randomKeys) - kAllowedLogPressesDrop)
                << set.fileName << " level " << i << " (a random player's presses)";
        }
        // Each set ends harder than it starts, and its median lies above the
        // median of the set before.
        ASSERT_FALSE(set.levels.empty());
        EXPECT_GT(set.levels.back().figures.difficulty, set.levels.front().figures.difficulty) << set.fileName;
        const double median = Median(figures);
        EXPECT_GT(median, medianBefore) << set.fileName << " after " << setBefore;
        medianBefore = median;
        setBefore = set.fileName;
    }
}

TEST(ShippedLevels, LaterSetsAreHardByPlanningRatherThanLength)
{
    const std::vector<cShippedSet>& sets = ShippedSets();
    ASSERT_GE(sets.size(), 7u);
    for (std::size_t s = kFirstSearchedSet; s < sets.size(); ++s) {
        std::vector<double> slides;
        for (const cShippedLevel& level : sets[s].levels) slides.push_back(level.figures.fewestPushes);
        EXPECT_LE(Median(slides), kMostMedianSlides) << sets[s].fileName;
    }
}

TEST(ShippedLevels, EveryLevelHasANameAndANoteOnWhatItAsks)
{
    for (const cShippedSet& set : ShippedSets()) {
        for (const cLevelDesign& design : set.designs.levels) {
            EXPECT_FALSE(design.title.empty()) << set.designFile << " line " << design.line;
            // Not the search tool's "seed N design M".
            EXPECT_NE(0u, design.title.find("seed ")) << set.designFile << " line " << design.line;
            bool asks = false;
            for (const std::string& note : design.notes) asks |= note.rfind("asks: ", 0) == 0 && note.size() > 12;
            EXPECT_TRUE(asks) << set.designFile << " line " << design.line << " (" << design.title << ")";
        }
    }
}

TEST(ShippedLevels, TeachingSetIntroducesEachRuleWithALevelThatNeedsIt)
{
    // The kinds of stop a level needs: without them it has no solution.
    auto needs = [](const std::string& record, unsigned kind) {
        cSolveOptions options;
        options.freeSwitches = true;
        options.forbidden = kind;
        return SolveLevel(record.data(), options).status == eSolveStatus::Unsolvable;
    };
    struct Rule {
        unsigned kind;
        const char* level; // the level that brings it
    };
    const std::vector<Rule> rules = {
        {kStopAtWall, "Roll"},
        {kSeveralFlamesInOneRoll, "A row of flames"},
        {kStopAtEdge, "The edge of the board"},
        {kBallStopsOnCrate, "The crate stops the ball"},
        {kSwitchPieces, "Switch"},
        {kBallStopsOnMovedCrate, "Switch"},
        {kCrateStopsOnFlame, "Flames stop the crate"},
        {kCrateStopsOnBall, "The long way round"},
    };
    const cShippedSet& teaching = ShippedSets().front();
    const std::vector<cLevelDesign>& designs = teaching.designs.levels;
    ASSERT_EQ(designs.size(), teaching.levels.size());
    for (const Rule& rule : rules) {
        std::size_t at = 0;
        while (at < designs.size() && designs[at].title != rule.level) ++at;
        ASSERT_LT(at, designs.size()) << rule.level;
        EXPECT_TRUE(needs(teaching.levels[at].record, rule.kind)) << rule.level << " needs kind " << rule.kind;
        // No level before it asks for what it has not taught yet.
        for (std::size_t i = 0; i < at; ++i)
            EXPECT_FALSE(needs(teaching.levels[i].record, rule.kind))
                << designs[i].title << " needs kind " << rule.kind << " before " << rule.level;
    }
    // The first level with a trap says that undo gets out of it.
    std::size_t trap = 0;
    while (trap < teaching.levels.size() && teaching.levels[trap].figures.deadPositions == 0) ++trap;
    ASSERT_LT(trap, designs.size());
    std::string words = designs[trap].title;
    for (const std::string& note : designs[trap].notes) words += " " + note;
    for (char& c : words) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(std::string::npos, words.find("undo")) << designs[trap].title;
    EXPECT_NE(std::string::npos, words.find("backspace")) << designs[trap].title;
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

TEST(ShippedLevels, TeachingSetIsGentleAndTheOthersBringFlamesAndTraps)
{
    const std::vector<cShippedSet>& sets = ShippedSets();
    ASSERT_GE(sets.size(), 6u);
    // The teaching set: only its first few levels are over in three presses.
    int quick = 0;
    for (const cShippedLevel& level : sets.front().levels) quick += level.figures.moves <= 3;
    EXPECT_LE(quick, 3) << sets.front().fileName;

    int flameRich = 0;
    for (std::size_t s = 1; s < sets.size(); ++s)
        for (const cShippedLevel& level : sets[s].levels) flameRich += level.figures.flames >= 6;
    EXPECT_GE(flameRich, 30);

    // In the last two sets most levels hold traps: positions reachable from
    // the start from which the level can no longer be solved.
    for (std::size_t s = sets.size() - 2; s < sets.size(); ++s) {
        std::size_t withTraps = 0;
        for (const cShippedLevel& level : sets[s].levels) withTraps += level.figures.deadPositions > 0;
        EXPECT_GT(2 * withTraps, sets[s].levels.size()) << sets[s].fileName;
    }
}
