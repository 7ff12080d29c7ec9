// SPDX-License-Identifier: GPL-3.0-or-later
// One level of a level set and the board rules of the game.
//
// A level-set file (".niv") is a plain sequence of 192-byte records, one per
// level, no header: byte i of a record is the tile at column i % 16, row i / 16.
// Tiles: 'W' wall, 'F' flame, 'B' the ball, 'C' the crate, 'V' empty floor.
//
// The rules: the active piece slides until the board's edge, a wall or the
// other piece stops it; a flame stops the crate; the ball puts out every flame
// it rolls over. Move is the one place these rules are written; the playing
// screen and the level solver both step pieces through it.
#pragma once
#include <array>
#include <cstdint>
#include <string>

constexpr int kBoardColumns = 16;
constexpr int kBoardRows = 12;
constexpr int kBoardSize = kBoardColumns * kBoardRows;
// Travel of a sliding piece, tiles per millisecond along its direction: 20
// tiles a second.
constexpr float kSlideSpeed = 0.02f;

// A piece position: x = column, y = row; whole numbers at rest.
struct cVec2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct cFlameNode {
    std::uint8_t col = 0;
    std::uint8_t row = 0;
    cFlameNode* next = nullptr;
};

// A tile of the board by column and row.
struct cTile {
    std::uint8_t col = 0;
    std::uint8_t row = 0;
};

// Everything of a level that play changes: the board, the active piece and
// both flame lists in their order. Fixed room for every tile, so that taking
// one allocates nothing.
struct cLevelSnapshot {
    std::array<char, kBoardSize> board{};
    std::uint8_t ballActive = 1;
    int burningCount = 0, putOutCount = 0;
    std::array<cTile, kBoardSize> burning{}, putOut{};
};

class cLevel {
public:
    // Move's result bits.
    static constexpr int kStopped = 1;
    static constexpr int kFlamePutOut = 2;

    char board[kBoardSize];
    std::uint8_t flameCount = 0;
    std::uint8_t ballActive = 1;
    // Flames still burning, in reading order (row by row, then by column).
    cFlameNode* flames = nullptr;
    // Flames put out since the level was read, by ascending row; within a
    // row the newest comes first.
    cFlameNode* putOut = nullptr;

    cLevel();
    ~cLevel();
    cLevel(const cLevel&) = delete;
    cLevel& operator=(const cLevel&) = delete;

    // Reads level `index` of the set file "./Levels/<setFileName>" and writes the
    // positions of the ball and the crate found in it (a position whose letter
    // is missing is left as it was). False when the file cannot be opened or
    // holds no whole record at that index; the lists are empty then.
    bool Read(const std::string& setFileName, int index, cVec2& ball, cVec2& crate);

    // Reads a level from 192 bytes in memory, as Read does from a file.
    void Load(const char* record, cVec2& ball, cVec2& crate);

    // Frees both flame lists and sets flameCount to 0.
    void Clear();

    bool IsSolved() const { return flameCount == 0; }

    // The tile at (column, row); 'V' outside the board.
    char GetTile(int column, int row) const;

    // Sets the tile under a position to 'V' (the start of a move).
    void ClearTileAt(cVec2 position);

    // Advances the active piece by one frame: elapsed milliseconds at speed
    // tiles per millisecond in direction (dx, dy). Returns kStopped when the
    // piece came to rest (its letter is written on its tile) plus kFlamePutOut
    // when the ball put out a flame during this call.
    int Move(cVec2& position, std::int8_t dx, std::int8_t dy, cVec2 speed, int elapsed);

    // The level as it stands, and back to a position taken before: the
    // flame lists come back in the order they had.
    void Snapshot(cLevelSnapshot& snapshot) const;
    void Restore(const cLevelSnapshot& snapshot);

    // Unlinks and frees the burning flame at (column, row).
    void RemoveFlame(int column, int row);

    // The number of whole levels in a set file of this many bytes.
    static int CountLevels(long long fileSize) { return fileSize < 0 ? 0 : static_cast<int>(fileSize / kBoardSize); }

private:
    void PutOut(int column, int row);
};
