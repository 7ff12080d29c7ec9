// SPDX-License-Identifier: GPL-3.0-or-later
// The level file reader and the board rules of cLevel.
#include "BoardText.h"
#include "Level.h"
#include "SetFile.h"
#include "SlideCases.h"
#include "TempGameFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks how boards are read and how pieces slide, by loading boards written as rows of letters
// and comparing piece positions, board letters and flame lists afterwards. A move takes a fixed
// order of calls: the piece's letter is cleared from the board, then Move is called until its
// result holds kStopped, at which point the letter is back on the board at the resting tile.
// ballActive tells the level whether the moving piece follows the rules of the ball or of the
// crate. The two flame lists are compared as column and row pairs, so their order is tested too.
std::vector<std::pair<int, int>> Nodes(const cFlameNode* node)
{
    std::vector<std::pair<int, int>> out;
    for (; node; node = node->next) out.emplace_back(node->col, node->row);
    return out;
}

const cVec2 kSpeedX{0.02f, 0.0f};
const cVec2 kSpeedY{0.0f, 0.02f};

TEST(LevelRead, CountsWholeRecordsOnly)
{
    TempGameFolder folder;
    // The three records differ in where the ball and crate stand, so the positions checked after
    // the loop can only come from the last one: ball at column 2 of row 0, crate in row 1.
    std::string three = BoardText({"B", "C", "F"}) + BoardText({"BC"}) + BoardText({"WWB", "C"});
    folder.Write("Levels/Three.niv", three);
    folder.Write("Levels/Short.niv", three + std::string(100, 'W'));
    cLevel level;
    cVec2 ball{-1, -1}, crate{-1, -1};
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(level.Read("Three.niv", i, ball, crate)) << i;
    EXPECT_EQ(2.0f, ball.x);
    EXPECT_EQ(0.0f, ball.y);
    EXPECT_EQ(1.0f, crate.y);
    EXPECT_FALSE(level.Read("Three.niv", 3, ball, crate));
    EXPECT_EQ(nullptr, level.flames);
    EXPECT_EQ(0, level.flameCount);
    // A short final record is not a level.
    EXPECT_TRUE(level.Read("Short.niv", 2, ball, crate));
    EXPECT_FALSE(level.Read("Short.niv", 3, ball, crate));
    EXPECT_FALSE(level.Read("Missing.niv", 0, ball, crate));
    EXPECT_FALSE(level.Read("Three.niv", -1, ball, crate));
    // The 100 bytes left over after three records do not count as a fourth.
    EXPECT_EQ(3, cLevel::CountLevels(static_cast<long long>(three.size()) + 100));
}

// The set file is found whatever the case of its folder and name on disk,
// and the playing screen's file name is the set's name plus ".niv".
TEST(LevelRead, FindsTheSetFileWithoutRegardToCase)
{
    const struct {
        const char* folderOnDisk;
        const char* fileOnDisk;
        const char* setName;
    } cases[] = {
        {"Levels", "Easy.niv", "Easy"},
        {"levels", "Easy.niv", "Easy"},
        {"LEVELS", "EASY.NIV", "easy"},
        {"Levels", "easy.Niv", "EASY"},
    };
    for (const auto& c : cases) {
        TempGameFolder folder;
        // Takes away an empty "Levels" folder, so that on a case-sensitive disk only the spelling
        // of this case is there to be found.
        std::filesystem::remove(std::filesystem::path(folder.Path()) / "Levels");
        folder.Write(std::string(c.folderOnDisk) + "/" + c.fileOnDisk, BoardText({"B", "C", "F"}));
        cLevel level;
        cVec2 ball{-1, -1}, crate{-1, -1};
        EXPECT_TRUE(level.Read(SetFileName(c.setName), 0, ball, crate)) << c.folderOnDisk << "/" << c.fileOnDisk;
        EXPECT_EQ(1, level.flameCount) << c.folderOnDisk << "/" << c.fileOnDisk;
    }
}

TEST(LevelRead, BuildsFlameListInReadingOrderAndActivatesBall)
{
    TempGameFolder folder;
    folder.Write("Levels/Set.niv", BoardText({"VVFVF", "FB", "VVVVVVVVVVVVVVVF", "C"}));
    cLevel level;
    cVec2 ball, crate;
    // Starts from the crate being active, so that the later check for 1 proves that reading a
    // level makes the ball active again.
    level.ballActive = 0;
    ASSERT_TRUE(level.Read("set.niv", 0, ball, crate));
    // Reading order is row by row and from left to right within a row, so (4, 0) comes before (0,
    // 1).
    EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 0}, {4, 0}, {0, 1}, {15, 2}}), Nodes(level.flames));
    EXPECT_EQ(4, level.flameCount);
    EXPECT_EQ(1, level.ballActive);
    EXPECT_FALSE(level.IsSolved());
    EXPECT_EQ(1.0f, ball.x);
    EXPECT_EQ(1.0f, ball.y);
    EXPECT_EQ(0.0f, crate.x);
    EXPECT_EQ(3.0f, crate.y);
    EXPECT_EQ('F', level.GetTile(2, 0));
    // A tile beyond the left, right or bottom edge reads as 'V', the letter of a free tile. The
    // edges must therefore stop a piece by a check of their own.
    EXPECT_EQ('V', level.GetTile(-1, 0));
    EXPECT_EQ('V', level.GetTile(16, 0));
    EXPECT_EQ('V', level.GetTile(0, 12));
}

// Of the two balls at (0, 0) and (2, 1) the later one sets the position. With no 'C' in the board
// the crate keeps the 9 it came with, and with no flames the level counts as solved at once.
TEST(LevelRead, LaterBallWinsAndMissingLetterLeavesPosition)
{
    cLevel level;
    cVec2 ball{7, 7}, crate{9, 9};
    level.Load(BoardText({"B", "VVB"}).c_str(), ball, crate);
    EXPECT_EQ(2.0f, ball.x);
    EXPECT_EQ(1.0f, ball.y);
    EXPECT_EQ(9.0f, crate.x);
    EXPECT_TRUE(level.IsSolved());
}

// Steps a move of the active piece in frames of `elapsed` ms; returns the
// positions after each call until it rests.
std::vector<float> Slide(cLevel& level, cVec2& piece, int dx, int dy, int elapsed, bool alongX = true)
{
    std::vector<float> positions;
    // Without this the letter would stay behind at the start tile, and the board would show the
    // piece twice once it rests.
    level.ClearTileAt(piece);
    // The limit ends the loop should a move never report a stop. At 15 ms a frame, 100 calls cover
    // 30 tiles, more than the board is wide.
    for (int i = 0; i < 100; ++i) {
        int result = level.Move(piece, static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy),
                                alongX ? kSpeedX : kSpeedY, elapsed);
        positions.push_back(alongX ? piece.x : piece.y);
        // The result is a set of bits and may also report a flame put out, so only the stop bit is
        // tested.
        if (result & cLevel::kStopped) break;
    }
    return positions;
}

// At 0.02 tiles per ms a 15 ms frame moves the piece 0.3 tiles.
TEST(LevelMove, StepsFrameByFrameAndRestsBeforeWall)
{
    cLevel level;
    cVec2 ball, crate;
    level.Load(BoardText({"VVVVVBVWVVVVVVVC"}).c_str(), ball, crate);
    std::vector<float> right = Slide(level, ball, 1, 0, 15);
    ASSERT_EQ(4u, right.size());
    EXPECT_FLOAT_EQ(5.3f, right[0]);
    EXPECT_FLOAT_EQ(5.6f, right[1]);
    EXPECT_FLOAT_EQ(5.9f, right[2]);
    // A full fourth step would end at 6.2. The piece is set on the whole tile before the wall at 7
    // instead, which is why this comparison is exact.
    EXPECT_EQ(6.0f, right[3]);
    EXPECT_EQ('B', level.GetTile(6, 0));
    EXPECT_EQ('V', level.GetTile(5, 0));

    level.Load(BoardText({"VVVVVWVVVBVVVVVC"}).c_str(), ball, crate);
    std::vector<float> left = Slide(level, ball, -1, 0, 15);
    // From 6.9 the last call goes straight to 6.0, not to 6.6: the resting place is the tile
    // beside the wall at 5, whatever part of a step is left.
    std::vector<float> expected{8.7f, 8.4f, 8.1f, 7.8f, 7.5f, 7.2f, 6.9f, 6.0f};
    ASSERT_EQ(expected.size(), left.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(expected[i], left[i], 1e-5) << i;
    EXPECT_EQ(6.0f, left.back());
}

// One call of 2000 ms is worth 40 tiles, more than the whole board. The piece must therefore be
// stopped by the first obstacle on its way, not judged by where the full distance would end.
TEST(LevelMove, LongFrameStopsAtFirstObstacleOfEachKind)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool crate;
        int dx, dy;
        float restX, restY;
    } cases[] = {
        {"edge", {"BVVVVVVVVVVVVVVV", "C"}, false, 1, 0, 15, 0},
        {"wall", {"BVVVW", "C"}, false, 1, 0, 3, 0},
        {"crate stops ball", {"BVVC"}, false, 1, 0, 2, 0},
        {"ball stops crate", {"CVVB"}, true, 1, 0, 2, 0},
        {"flame stops crate", {"CVVF", "B"}, true, 1, 0, 2, 0},
        {"down to edge", {"B", "", "", "", "", "", "", "", "", "", "", "VC"}, false, 0, 1, 0, 11},
        {"up into wall", {"", "W", "", "", "B", "C"}, false, 0, -1, 0, 2},
        {"unknown byte is free", {"BXYZ?VVVW", "C"}, false, 1, 0, 7, 0},
        {"second ball stops like a wall", {"VVVVVB", "", "BVVVVVVV", "C"}, false, 1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        cLevel level;
        cVec2 ball, crate;
        level.Load(BoardText(c.rows).c_str(), ball, crate);
        // The active piece decides what a flame is: it stops the crate, while the ball puts it out
        // and goes on.
        level.ballActive = c.crate ? 0 : 1;
        cVec2& piece = c.crate ? crate : ball;
        // This case needs two moves, up from row 2 to row 0 and then right towards the other ball,
        // so it is played here by hand.
        if (std::string(c.name) == "second ball stops like a wall") {
            // The ball is the later "B" at (0, 2); the earlier one at (5, 0) stays in the board.
            level.ClearTileAt(piece);
            EXPECT_EQ(cLevel::kStopped, level.Move(piece, 0, -1, kSpeedY, 5000));
            EXPECT_EQ(0.0f, piece.y) << c.name;
            // The first move put the letter back at (0, 0), so it has to be cleared again before
            // the second.
            level.ClearTileAt(piece);
            EXPECT_EQ(cLevel::kStopped, level.Move(piece, 1, 0, kSpeedX, 5000));
            EXPECT_EQ(4.0f, piece.x) << c.name;
            continue;
        }
        level.ClearTileAt(piece);
        int result = level.Move(piece, static_cast<std::int8_t>(c.dx), static_cast<std::int8_t>(c.dy),
                                c.dx ? kSpeedX : kSpeedY, 2000);
        EXPECT_EQ(cLevel::kStopped, result & cLevel::kStopped) << c.name;
        EXPECT_EQ(c.restX, piece.x) << c.name;
        EXPECT_EQ(c.restY, piece.y) << c.name;
        EXPECT_EQ(c.crate ? 'C' : 'B', level.GetTile(static_cast<int>(c.restX), static_cast<int>(c.restY))) << c.name;
    }
}

// A piece with an obstacle right beside it does not wait for time to pass: even 0 ms gives a stop,
// the position stays a whole number and the letter is back in place.
TEST(LevelMove, BlockedPieceRestsOnFirstCallEvenWithZeroTime)
{
    cLevel level;
    cVec2 ball, crate;
    level.Load(BoardText({"VVVVVVVVVVVVVVVB", "C"}).c_str(), ball, crate);
    level.ClearTileAt(ball);
    EXPECT_EQ(cLevel::kStopped, level.Move(ball, 1, 0, kSpeedX, 15));
    EXPECT_EQ(15.0f, ball.x);
    EXPECT_EQ('B', level.GetTile(15, 0));

    level.Load(BoardText({"CFVVV", "B"}).c_str(), ball, crate);
    level.ballActive = 0;
    level.ClearTileAt(crate);
    EXPECT_EQ(cLevel::kStopped, level.Move(crate, 1, 0, kSpeedX, 0));
    EXPECT_EQ(0.0f, crate.x);
    // The crate leaves the flame as it was, both in the count and on the board.
    EXPECT_EQ(1, level.flameCount);
    EXPECT_EQ('F', level.GetTile(1, 0));
}

TEST(LevelMove, BallPutsOutFlamesAsItHeadsIntoThem)
{
    cLevel level;
    cVec2 ball, crate;
    level.Load(BoardText({"VVVF", "VF", "BFFFV", "", "FVF", "C"}).c_str(), ball, crate);
    ASSERT_EQ(7, level.flameCount);
    level.ClearTileAt(ball);
    // 15 ms at 0.02 tiles per ms: the ball is still in its tile but heads into the flame at column 1.
    int result = level.Move(ball, 1, 0, kSpeedX, 15);
    EXPECT_EQ(cLevel::kFlamePutOut, result);
    EXPECT_EQ(6, level.flameCount);
    EXPECT_EQ('V', level.GetTile(1, 2));
    // The ball has not rested yet, so its letter is not on the board and needs no clearing. This
    // call takes the flames at columns 2 and 3, then runs on to the edge at 15.
    result = level.Move(ball, 1, 0, kSpeedX, 2000);
    EXPECT_EQ(cLevel::kStopped | cLevel::kFlamePutOut, result);
    EXPECT_EQ(15.0f, ball.x);
    EXPECT_EQ(4, level.flameCount);
    // Within a row the newest comes first.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{3, 2}, {2, 2}, {1, 2}}), Nodes(level.putOut));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{3, 0}, {1, 1}, {0, 4}, {2, 4}}), Nodes(level.flames));

    // Rows 4 then 0 then 1: putOut stays sorted by row.
    level.ClearTileAt(ball);
    // Pieces made up for the test can be moved as well, since Move works on the position it is
    // given. This one starts just above the flame at (0, 4) and puts it out with its first 0.3
    // tiles.
    cVec2 second{0, 3};
    // The board is a flat array, with column + 16 * row as the index.
    level.board[0 + 16 * 2] = 'V';
    level.Move(second, 0, 1, kSpeedY, 15);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{3, 2}, {2, 2}, {1, 2}, {0, 4}}), Nodes(level.putOut));
    // Goes up column 3 through the flame at (3, 0). The fourth piece then goes left along row 1
    // through the one at (1, 1).
    cVec2 third{3, 2};
    level.Move(third, 0, -1, kSpeedY, 2000);
    cVec2 fourth{2, 1};
    level.Move(fourth, -1, 0, kSpeedX, 2000);
    // Rows now run 0, 1, 2, 2, 2, 4, although row 4 was put out before rows 0 and 1.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{3, 0}, {1, 1}, {3, 2}, {2, 2}, {1, 2}, {0, 4}}), Nodes(level.putOut));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 4}}), Nodes(level.flames));
    EXPECT_EQ(1, level.flameCount);
}

// The board has no 'B' or 'C', so both pieces keep their place at (-5, -5). Clearing and moving
// there must still stop the piece without changing a byte of the board.
TEST(LevelMove, OffBoardPieceWritesNothingOutsideTheBoard)
{
    cLevel level;
    cVec2 ball{-5, -5}, crate{-5, -5};
    level.Load(BoardText({"FFF"}).c_str(), ball, crate);
    std::string before(level.board, kBoardSize);
    level.ClearTileAt(ball);
    EXPECT_EQ(cLevel::kStopped, level.Move(ball, -1, 0, kSpeedX, 100) & cLevel::kStopped);
    EXPECT_EQ(before, std::string(level.board, kBoardSize));
}

TEST(LevelClear, FreesListsAndKeepsBoard)
{
    cLevel level;
    cVec2 ball, crate;
    level.Load(BoardText({"BFF", "C"}).c_str(), ball, crate);
    level.ClearTileAt(ball);
    // Puts out the flame at column 1 and leaves the one at column 2 burning, so that both lists
    // hold a node when Clear is called.
    level.Move(ball, 1, 0, kSpeedX, 15);
    level.Clear();
    EXPECT_EQ(nullptr, level.flames);
    EXPECT_EQ(nullptr, level.putOut);
    EXPECT_EQ(0, level.flameCount);
    EXPECT_EQ('F', level.GetTile(2, 0));
}

// The shared table of slides, which the editor's test mode is held to as well.
TEST(LevelMove, EverySharedSlideCaseRestsAsTheTableSays)
{
    for (const SlideCase& c : SlideCases()) {
        SCOPED_TRACE(c.name);
        cLevel level;
        cVec2 ball, crate;
        level.Load(c.board.c_str(), ball, crate);
        level.ballActive = c.piece == 'B' ? 1 : 0;
        cVec2& piece = c.piece == 'B' ? ball : crate;
        const int dx = c.key == 'R' ? 1 : c.key == 'L' ? -1 : 0;
        // Rows are counted from the top, so down is +1.
        const int dy = c.key == 'D' ? 1 : c.key == 'U' ? -1 : 0;
        Slide(level, piece, dx, dy, 15, dx != 0);
        // Comparing the whole board also covers the start tile, the flames and the piece that did
        // not move.
        EXPECT_EQ(std::string(level.board, kBoardSize), c.resting);
    }
}

} // namespace
