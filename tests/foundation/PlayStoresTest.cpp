// SPDX-License-Identifier: GPL-3.0-or-later
// The records and the level in progress, as the playing screen and the
// level-set choice use them: what the files hold, and what is ignored.
#include "KeptLevel.h"
#include "Records.h"
#include "TempGameFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A full board has 16 + 16 + 160 = 192 characters, 16 for each of 12 rows. The only row that isn't
// all 'W' is the second, at indices 16 to 31.
const std::string kBoard = std::string(16, 'W') + "WBVVVCVVVVVVVVFW" + std::string(160, 'W');

// Builds a level to keep on the shared board, so that a test names only the level, hints and steps
// it varies.
cKeptLevel Kept(int level, int hints, std::string steps)
{
    cKeptLevel kept;
    kept.levelIndex = level;
    kept.hints = hints;
    kept.board = kBoard;
    kept.steps = std::move(steps);
    return kept;
}

} // namespace

// The fewest moves and the flag for a solve without hints are kept independently. The moves run
// 12, 12, 10, 10, while the flag turns true at the second solve and stays so, although the better
// third solve used a hint.
TEST(Records, ABetterSolveReplacesTheRecordAndAWorseOneKeepsIt)
{
    TempGameFolder folder;
    struct Solve {
        int moves;
        bool hints;
        int fewestAfter;
        bool withoutHintsAfter;
        bool solvedBefore;
    } solves[] = {
        {12, true, 12, false, false}, // the first solve, with a hint
        {15, false, 12, true, true},  // worse, but the first without hints
        {10, true, 10, true, true},   // better, with a hint: still once without
        {11, false, 10, true, true},  // worse: the record stays
    };
    int previous = 0;
    for (const Solve& s : solves) {
        SCOPED_TRACE(s.moves);
        // RecordSolve returns the record as it stood before this solve, so the first pass must see
        // none and later passes the fewest moves left by the pass before.
        const cLevelRecord before = RecordSolve("Alpha", 3, s.moves, s.hints);
        EXPECT_EQ(s.solvedBefore, before.solved);
        if (before.solved) {
            EXPECT_EQ(previous, before.fewestMoves);
        }
        const cLevelRecord now = ReadLevelRecord("Alpha", 3);
        EXPECT_TRUE(now.solved);
        EXPECT_EQ(s.fewestAfter, now.fewestMoves);
        EXPECT_EQ(s.withoutHintsAfter, now.withoutHints);
        previous = now.fewestMoves;
    }
    // The entry is the fewest moves, a blank, then 1 once a solve without hints has been made.
    EXPECT_EQ("[Alpha]\nLevel3=10 1\n", folder.Read("Ini/Records.ini"));
    EXPECT_FALSE(ReadLevelRecord("Alpha", 2).solved);
    EXPECT_FALSE(ReadLevelRecord("Beta", 3).solved);
}

TEST(Records, SolvedLevelsOfASetAndTheResetOfAll)
{
    TempGameFolder folder;
    RecordSolve("Alpha", 0, 4, false);
    RecordSolve("Alpha", 2, 7, true);
    RecordSolve("Alpha", 5, 7, true); // beyond the set's length
    RecordSolve("Be]ta", 1, 3, false);
    // The result has one entry for each level of the length asked for: with length 4, levels 0 and
    // 2 are true and the record of level 5 is left out.
    EXPECT_EQ((std::vector<bool>{true, false, true, false}), ReadSolvedLevels("Alpha", 4));
    EXPECT_EQ((std::vector<bool>{false, true}), ReadSolvedLevels("Be]ta", 2));
    EXPECT_TRUE(ReadSolvedLevels("Alpha", 0).empty());
    ResetRecords();
    EXPECT_FALSE(folder.Exists("Ini/Records.ini"));
    EXPECT_EQ((std::vector<bool>{false, false, false, false}), ReadSolvedLevels("Alpha", 4));
}

TEST(Records, DamagedOrHostileValuesAreNoRecord)
{
    TempGameFolder folder;
    // Levels 0 to 7 each break one rule: zero moves, a number that overflows, a negative one, a
    // missing flag, a flag other than 0 or 1, trailing text, no number, and too many moves. Level
    // 8 is well formed. The last Level0 is a valid entry, but it stands under [/x] and must not
    // count for Alpha.
    folder.Write("Ini/Records.ini", "[Alpha]\nLevel0=0 1\nLevel1=99999999999999999999 1\nLevel2=-3 0\n"
                                    "Level3=12\nLevel4=12 2\nLevel5=12 1 x\nLevel6=x 1\nLevel7=1000001 1\n"
                                    "Level8=7 0\n[Alpha]\nLevel9=5 1\n]\n[/x]\nLevel0=1 1\n");
    for (int level = 0; level < 8; ++level)
        EXPECT_FALSE(ReadLevelRecord("Alpha", level).solved) << level;
    EXPECT_EQ(7, ReadLevelRecord("Alpha", 8).fewestMoves);
    EXPECT_FALSE(ReadLevelRecord("Alpha", 9).solved) << "only the first section of a name counts";
    EXPECT_FALSE(ReadLevelRecord("Alpha", -1).solved);
    // A damaged record is replaced by the next solve.
    RecordSolve("Alpha", 1, 30, false);
    EXPECT_EQ(30, ReadLevelRecord("Alpha", 1).fewestMoves);
    // Nothing a solve cannot be is written.
    RecordSolve("Alpha", 10, 0, false);
    RecordSolve("Alpha", -1, 5, false);
    // Written as it is, this name would close its own header and open an [Alpha] section, giving
    // level 0 a record. The read of level 0 below shows that it was refused.
    RecordSolve("x]\n[Alpha", 0, 5, false);
    EXPECT_FALSE(ReadLevelRecord("Alpha", 10).solved);
    EXPECT_FALSE(ReadLevelRecord("Alpha", 0).solved);
}

TEST(KeptLevel, KeptPerSetReadBackAndForgotten)
{
    TempGameFolder folder;
    EXPECT_TRUE(WriteKeptLevel("Alpha", Kept(4, 2, "rdsxl")));
    EXPECT_TRUE(WriteKeptLevel("Be]ta", Kept(0, 0, "u")));
    EXPECT_TRUE(WriteKeptLevel("Alpha", Kept(5, 0, "ll"))) << "one level per set, the newest";
    cKeptLevel kept;
    ASSERT_TRUE(ReadKeptLevel("Alpha", kept));
    EXPECT_EQ(5, kept.levelIndex);
    EXPECT_EQ(0, kept.hints);
    EXPECT_EQ(kBoard, kept.board);
    EXPECT_EQ("ll", kept.steps);
    ASSERT_TRUE(ReadKeptLevel("Be]ta", kept));
    EXPECT_EQ("u", kept.steps);
    // An entry holds level, hints, board and steps, parted by blanks. A ']' would end the section
    // header early, so such a name is stored after a '/' with the bracket as %5D.
    EXPECT_EQ("[Alpha]\nKept=5 0 " + kBoard + " ll\n[/Be%5Dta]\nKept=0 0 " + kBoard + " u\n",
              folder.Read("Ini/InProgress.ini"));
    ForgetKeptLevel("Alpha");
    EXPECT_FALSE(ReadKeptLevel("Alpha", kept));
    EXPECT_TRUE(ReadKeptLevel("Be]ta", kept));
    ResetKeptLevels();
    EXPECT_FALSE(folder.Exists("Ini/InProgress.ini"));
    // The file is already gone here, so forgetting must not create an empty one.
    ForgetKeptLevel("Alpha");
    EXPECT_FALSE(folder.Exists("Ini/InProgress.ini")) << "forgetting nothing writes nothing";
}

TEST(KeptLevel, DamagedOrHostileEntriesAreIgnored)
{
    const std::string shortBoard = kBoard.substr(1);
    std::string badTile = kBoard;
    // Index 20 is the fifth tile of the second row, a 'V' in the good board, so the length stays
    // right and only the tile is wrong.
    badTile[20] = 'X';
    const std::string entries[] = {
        "",
        "4 0 " + kBoard,                          // no steps
        "4 0 " + kBoard + " ",                    // empty steps
        "4 0 " + shortBoard + " rd",              // a board one tile short
        "4 0 " + kBoard + "V rd",                 // one tile long
        "4 0 " + badTile + " rd",                 // an unknown tile
        "4 0 " + kBoard + " rdq",                 // an unknown step
        "4 0 " + kBoard + " rd d",                // a blank among the steps
        "-1 0 " + kBoard + " rd",                 // a negative level
        "99999999999999999999 0 " + kBoard + " rd", // a level that does not fit
        "4 -2 " + kBoard + " rd",                 // negative hints
        "4 2000000 " + kBoard + " rd",            // hints beyond any play
        "x 0 " + kBoard + " rd",
        "4 0 " + kBoard + " " + std::string(kMaxKeptSteps + 1, 'l'), // longer than any kept play
    };
    for (const std::string& entry : entries) {
        // The trace is cut to 40 characters because the longest entry runs past kMaxKeptSteps.
        SCOPED_TRACE(entry.substr(0, 40));
        TempGameFolder folder;
        folder.Write("Ini/InProgress.ini", "[Alpha]\nKept=" + entry + "\n");
        // No entry contains level 9, so a failed read that had already filled in part of the
        // result would show.
        cKeptLevel kept = Kept(9, 9, "keep");
        EXPECT_FALSE(ReadKeptLevel("Alpha", kept));
        EXPECT_EQ(9, kept.levelIndex) << "left as it was";
        // Writing checks the board too: one of 191 tiles is refused rather than stored for a later
        // read to reject.
        EXPECT_FALSE(WriteKeptLevel("Alpha", [&] {
            cKeptLevel bad = Kept(4, 0, "rd");
            bad.board = shortBoard;
            return bad;
        }()));
    }
    TempGameFolder folder;
    // Exactly kMaxKeptSteps steps still load, while the last entry above, one step longer, does
    // not. Together they pin the limit from both sides.
    folder.Write("Ini/InProgress.ini",
                 "[Alpha]\nKept=4 1 " + kBoard + " " + std::string(kMaxKeptSteps, 'l') + "\n");
    cKeptLevel kept;
    EXPECT_TRUE(ReadKeptLevel("Alpha", kept)) << "the longest kept play";
    EXPECT_EQ(kMaxKeptSteps, kept.steps.size());
}
