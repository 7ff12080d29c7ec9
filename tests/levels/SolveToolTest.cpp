// SPDX-License-Identifier: GPL-3.0-or-later
// calbra-solve as a player or designer runs it: what it prints and its exit status.
#include "RunProgram.h"
#include "TempGameFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace {

// A record from up to 12 rows of tile letters; the rest is wall.
std::string Record(std::initializer_list<std::string> rows)
{
    std::string record(192, 'W');
    int r = 0;
    for (const std::string& row : rows) record.replace(16 * r++, row.size(), row);
    return record;
}

const std::string kOneRoll = Record({"BVVFVVVVVVVVVVVC"});
// The crate can only slide towards the flame, which stops it in the way.
const std::string kBlocked = Record({"BVVCVVVVFVVVVVVV"});
// The crate must leave the corridor through the pocket below it.
const std::string kPocket = Record({"BVVCVVVVVFVVVVVV", "WWWV", "WWWV"});
const std::string kNoCrate = Record({"BVVFVVVVVVVVVVVV"});

} // namespace

TEST(SolveTool, PrintsEachLevelsAnswerAndFailsWhenOneHasNone)
{
    TempGameFolder folder;
    folder.Write("Good.niv", kOneRoll + kPocket);
    folder.Write("Mixed.niv", kPocket + kBlocked + kNoCrate);

    EXPECT_EQ(0, RunProgram({CALBRA_SOLVER, "Good.niv"}, "good.txt"));
    std::string good = folder.Read("good.txt");
    EXPECT_NE(std::string::npos, good.find("Good.niv: 2 levels\n")) << good;
    EXPECT_NE(std::string::npos, good.find("  level 0: 1 move (1 push, 0 switches), ")) << good;
    EXPECT_NE(std::string::npos, good.find(" ms: right\n")) << good;
    EXPECT_NE(std::string::npos, good.find("  level 1: 4 moves (2 pushes, 2 switches), ")) << good;
    EXPECT_NE(std::string::npos, good.find(" ms: switch down switch right\n")) << good;

    EXPECT_EQ(1, RunProgram({CALBRA_SOLVER, "Mixed.niv"}, "mixed.txt"));
    std::string mixed = folder.Read("mixed.txt");
    EXPECT_NE(std::string::npos, mixed.find("  level 1: no solution (")) << mixed;
    EXPECT_NE(std::string::npos, mixed.find("  level 2: not fit for play: no crate\n")) << mixed;

    EXPECT_EQ(1, RunProgram({CALBRA_SOLVER, "--level", "1", "Mixed.niv"}, "one.txt"));
    std::string one = folder.Read("one.txt");
    EXPECT_EQ(std::string::npos, one.find("level 0:")) << one;
    EXPECT_NE(std::string::npos, one.find("  level 1: no solution (")) << one;

    EXPECT_EQ(1, RunProgram({CALBRA_SOLVER, "--summary", "Good.niv", "Mixed.niv"}, "summary.txt"));
    EXPECT_EQ("Good.niv: 2 levels\n  moves: 1 4\nMixed.niv: 3 levels\n  moves: 4 - -\n", folder.Read("summary.txt"));
    EXPECT_EQ(0, RunProgram({CALBRA_SOLVER, "-s", "-p", "Good.niv"}, "pushes.txt"));
    EXPECT_EQ("Good.niv: 2 levels\n  pushes: 1 2\n", folder.Read("pushes.txt"));
}

TEST(SolveTool, FiguresFollowEachLevelLineOnRequest)
{
    TempGameFolder folder;
    folder.Write("Good.niv", kOneRoll + kPocket);
    folder.Write("Blocked.niv", kBlocked);
    ASSERT_EQ(0, RunProgram({CALBRA_SOLVER, "Good.niv"}, "plain.txt"));
    ASSERT_EQ(0, RunProgram({CALBRA_SOLVER, "--figures", "Good.niv"}, "figures.txt"));
    std::string plain = folder.Read("plain.txt"), figures = folder.Read("figures.txt");
    // The ball rolls right at once; or the crate first slides to the flame,
    // and the ball then stops against it on the flame's tile.
    const std::string first = "    figures: 1 move (1 slide, 0 switches), 1 flame, 4 positions, 0 dead, "
                              "1 shortest solution, difficulty 0.5\n";
    std::size_t at = figures.find(first);
    ASSERT_NE(std::string::npos, at) << figures;
    // Each figures line stands right below its level's line, which is unchanged.
    std::size_t levelLine = figures.rfind("  level 0: 1 move (1 push, 0 switches), ", at);
    ASSERT_NE(std::string::npos, levelLine) << figures;
    EXPECT_EQ(at, figures.find('\n', levelLine) + 1) << figures;
    EXPECT_NE(std::string::npos,
              figures.find("  level 1: 4 moves (2 pushes, 2 switches), ", at) ) << figures;
    EXPECT_NE(std::string::npos, figures.find("    figures: 4 moves (2 slides, 2 switches), 1 flame, ")) << figures;
    // Without the option, nothing but the level lines.
    EXPECT_EQ(std::string::npos, plain.find("figures:")) << plain;
    std::string withoutFigures;
    std::istringstream lines(figures);
    for (std::string line; std::getline(lines, line);)
        if (line.find("    figures: ") != 0) withoutFigures += line + "\n";
    std::string plainWithoutTimes = plain, figuresWithoutTimes = withoutFigures;
    for (std::string* text : {&plainWithoutTimes, &figuresWithoutTimes}) {
        for (std::size_t ms; (ms = text->find(" ms: ")) != std::string::npos;) {
            std::size_t from = text->rfind(", ", ms);
            text->replace(from, ms + 5 - from, "|");
        }
    }
    EXPECT_EQ(plainWithoutTimes, figuresWithoutTimes);

    // Ball at 0 or 2 with the crate at 3; ball at 0, 2 or 6 with it at 7;
    // ball at 0 with it at 1.
    EXPECT_EQ(1, RunProgram({CALBRA_SOLVER, "-f", "Blocked.niv"}, "blocked.txt"));
    std::string blocked = folder.Read("blocked.txt");
    EXPECT_NE(std::string::npos, blocked.find("    figures: no solution, 6 positions searched\n")) << blocked;
}

TEST(SolveTool, ReportsUsageAndFileErrors)
{
    TempGameFolder folder;
    folder.Write("Good.niv", kOneRoll);
    folder.Write("Empty.niv", "");
    EXPECT_EQ(2, RunProgram({CALBRA_SOLVER}, "out.txt"));
    EXPECT_EQ(2, RunProgram({CALBRA_SOLVER, "--level"}, "out.txt"));
    EXPECT_EQ(2, RunProgram({CALBRA_SOLVER, "--level", "x", "Good.niv"}, "out.txt"));
    EXPECT_EQ(2, RunProgram({CALBRA_SOLVER, "--what", "Good.niv"}, "out.txt"));
    EXPECT_EQ(2, RunProgram({CALBRA_SOLVER, "Missing.niv"}, "out.txt"));
    // A set without a whole level, or without the level asked for, has nothing solved.
    EXPECT_EQ(1, RunProgram({CALBRA_SOLVER, "Empty.niv"}, "out.txt"));
    EXPECT_EQ(1, RunProgram({CALBRA_SOLVER, "-l", "1", "Good.niv"}, "out.txt"));
    EXPECT_NE(std::string::npos, folder.Read("out.txt").find("  no level 1\n"));
    EXPECT_EQ(0, RunProgram({CALBRA_SOLVER, "--help"}, "out.txt"));
    EXPECT_EQ(0u, folder.Read("out.txt").find("Usage: calbra-solve"));
}

TEST(SolveTool, RefusesWhatNoSetCanBeAndNumbersThatDoNotFit)
{
    TempGameFolder folder;
    folder.Write("Good.niv", kOneRoll);
    std::filesystem::create_directory("Folder.niv");
    // One byte more than the largest set: a sparse file, so nothing is written.
    folder.Write("Huge.niv", "");
    std::filesystem::resize_file("Huge.niv", 100000ll * 192 + 1);
    struct Case {
        std::vector<std::string> args;
        const char* message; // part of what standard error says
    };
    const std::vector<Case> cases = {
        {{"Folder.niv"}, "Folder.niv: is a folder"},
        {{"Huge.niv"}, "Huge.niv: too large for a level set"},
        {{"/dev/zero"}, "/dev/zero: too large for a level set"},
        {{"--level", "4294967295", "Good.niv"}, "--level needs a whole number"},
        {{"--level", "99999999999999999999", "Good.niv"}, "--level needs a whole number"},
        {{"--level", "-1", "Good.niv"}, "--level needs a whole number"},
        {{"--level", "100000", "Good.niv"}, "from 0 to 99999"},
        {{"--max-states", "99999999999999999999", "Good.niv"}, "--max-states needs a whole number"},
    };
    for (Case c : cases) {
        std::string shown = c.args.front();
        c.args.insert(c.args.begin(), CALBRA_SOLVER);
        EXPECT_EQ(2, RunProgram(c.args, "out.txt", "error.txt")) << shown;
        EXPECT_EQ(std::string::npos, folder.Read("out.txt").find("level 0:")) << shown;
        EXPECT_NE(std::string::npos, folder.Read("error.txt").find(c.message)) << shown << ": " << folder.Read("error.txt");
    }
    // Beside a refused file, the others are still solved.
    EXPECT_EQ(2, RunProgram({CALBRA_SOLVER, "Folder.niv", "Good.niv"}, "out.txt"));
    EXPECT_NE(std::string::npos, folder.Read("out.txt").find("Good.niv: 1 level\n"));
}
