// SPDX-License-Identifier: GPL-3.0-or-later
#include "Level.h"

#include "Files.h"
#include "SetFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Holds a level's board with its burning and extinguished flames, and slides pieces over it. Read
// fetches a record from a set file and hands it to Load, which fills the board and builds the
// burning list. Move then steps the active piece frame by frame, and each flame the ball meets
// goes through PutOut, which moves it from one list to the other and empties its tile. The board
// letters, flameCount and both lists describe the same state, so they have to change together.
// Snapshot and Restore copy all of it.
void FreeList(cFlameNode*& head)
{
    while (head) {
        cFlameNode* next = head->next;
        delete head;
        head = next;
    }
}

bool Inside(int column, int row)
{
    return column >= 0 && column < kBoardColumns && row >= 0 && row < kBoardRows;
}

} // namespace

cLevel::cLevel()
{
    std::memset(board, 'V', sizeof board);
}

cLevel::~cLevel()
{
    Clear();
}

void cLevel::Clear()
{
    FreeList(flames);
    FreeList(putOut);
    flameCount = 0;
}

bool cLevel::Read(const std::string& setFileName, int index, cVec2& ball, cVec2& crate)
{
    // Comes before any check, so every failure leaves the lists empty; the board letters stay as
    // they were.
    Clear();
    if (index < 0) return false;
    std::FILE* file = OpenFile(LevelsPath(setFileName), "rb");
    if (!file) return false;
    char record[kBoardSize];
    // Records have a fixed size, so index 2 starts at byte 384.
    bool whole = std::fseek(file, static_cast<long>(index) * kBoardSize, SEEK_SET) == 0 &&
                 std::fread(record, 1, kBoardSize, file) == static_cast<size_t>(kBoardSize);
    std::fclose(file);
    // A short final record is a damaged tail, not a level.
    if (!whole) return false;
    Load(record, ball, crate);
    return true;
}

void cLevel::Load(const char* record, cVec2& ball, cVec2& crate)
{
    Clear();
    std::memcpy(board, record, kBoardSize);
    // tail points at the link to fill next, so flames are appended and keep reading order without
    // a walk through the list.
    cFlameNode** tail = &flames;
    for (int i = 0; i < kBoardSize; ++i) {
        // Tile 37 is column 5, row 2.
        int column = i % kBoardColumns, row = i / kBoardColumns;
        switch (board[i]) {
        case 'F':
            *tail = new cFlameNode{static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row), nullptr};
            tail = &(*tail)->next;
            ++flameCount;
            break;
        case 'C':
            // If a letter occurs twice, the last one in the record sets the position, while both
            // stay on the board.
            crate = {static_cast<float>(column), static_cast<float>(row)};
            break;
        case 'B':
            ball = {static_cast<float>(column), static_cast<float>(row)};
            break;
        default:
            break;
        }
    }
    ballActive = 1;
}

char cLevel::GetTile(int column, int row) const
{
    return Inside(column, row) ? board[column + kBoardColumns * row] : 'V';
}

void cLevel::ClearTileAt(cVec2 position)
{
    // The fraction is dropped, so a piece at 3.3 clears column 3.
    int column = static_cast<int>(position.x), row = static_cast<int>(position.y);
    if (Inside(column, row)) board[column + kBoardColumns * row] = 'V';
}

// Looks at the tiles ahead before moving the piece. From column 3 heading right at 0.02 for 120 ms
// the target is 5.4, so columns 4, 5 and 6 are tested in turn. The piece's own start tile is not
// tested or emptied here; ClearTileAt does that, or its old letter would remain as an obstacle.
int cLevel::Move(cVec2& position, std::int8_t dx, std::int8_t dy, cVec2 speed, int elapsed)
{
    const float tx = position.x + static_cast<float>(elapsed) * speed.x * static_cast<float>(dx);
    const float ty = position.y + static_cast<float>(elapsed) * speed.y * static_cast<float>(dy);
    int result = 0;
    int row = static_cast<int>(position.y);
    int col = static_cast<int>(position.x);
    bool stopped = false;

    // Walk the tiles ahead, one row or column at a time, until the target is
    // reached or a tile stops the piece.
    bool nextRow = true;
    for (;;) {
        if (nextRow) {
            row += dy;
            col = static_cast<int>(position.x);
        }
        col += dx;
        if (!Inside(col, row)) {
            stopped = true;
            break;
        }
        char& tile = board[col + kBoardColumns * row];
        // A flame is an obstacle for the crate only; for the ball it falls through to the next
        // test.
        if (tile == 'B' || tile == 'C' || tile == 'W' || (tile == 'F' && !ballActive)) {
            stopped = true;
            break;
        }
        if (tile == 'F') {
            PutOut(col, row);
            result |= kFlamePutOut;
        }
        // Multiplying by the direction makes one test serve both ways: positive means the target
        // lies beyond this tile. An axis with no movement gives zero and never extends the walk.
        if ((tx - static_cast<float>(col)) * static_cast<float>(dx) > 0.0f) {
            nextRow = false;
            continue;
        }
        if ((ty - static_cast<float>(row)) * static_cast<float>(dy) > 0.0f) {
            nextRow = true;
            continue;
        }
        break;
    }

    if (!stopped) {
        position = {tx, ty};
        return result;
    }
    // One step back from the blocking tile. With a wall at column 6 a piece heading right rests at
    // exactly 5, whatever fraction it had reached.
    int restColumn = col - dx, restRow = row - dy;
    position = {static_cast<float>(restColumn), static_cast<float>(restRow)};
    // A piece that never stood on the board writes nothing.
    if (Inside(restColumn, restRow)) board[restColumn + kBoardColumns * restRow] = ballActive ? 'B' : 'C';
    return result | kStopped;
}

void cLevel::Snapshot(cLevelSnapshot& snapshot) const
{
    std::memcpy(snapshot.board.data(), board, kBoardSize);
    snapshot.ballActive = ballActive;
    const auto list = [](const cFlameNode* node, std::array<cTile, kBoardSize>& tiles, int& count) {
        // Each list holds a tile at most once in play, so 192 entries are enough; the bound keeps
        // the copy within the array.
        for (count = 0; node && count < kBoardSize; node = node->next)
            tiles[count++] = {node->col, node->row};
    };
    list(flames, snapshot.burning, snapshot.burningCount);
    list(putOut, snapshot.putOut, snapshot.putOutCount);
}

void cLevel::Restore(const cLevelSnapshot& snapshot)
{
    // Frees the present nodes and nulls both heads, so the lists below are rebuilt from nothing.
    Clear();
    std::memcpy(board, snapshot.board.data(), kBoardSize);
    ballActive = snapshot.ballActive;
    const auto list = [](cFlameNode*& head, const std::array<cTile, kBoardSize>& tiles, int count) {
        cFlameNode** tail = &head;
        for (int i = 0; i < count; ++i) {
            *tail = new cFlameNode{tiles[i].col, tiles[i].row, nullptr};
            tail = &(*tail)->next;
        }
    };
    list(flames, snapshot.burning, snapshot.burningCount);
    list(putOut, snapshot.putOut, snapshot.putOutCount);
    // The count is not stored separately but follows from the burning list; 192 at most, it fits
    // the byte.
    flameCount = static_cast<std::uint8_t>(snapshot.burningCount);
}

void cLevel::PutOut(int column, int row)
{
    cFlameNode* node = new cFlameNode{static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row), nullptr};
    // Finds the last node of a lower row to insert after. With rows 2, 5, 7 a new flame of row 5
    // goes right after 2, ahead of the older 5; one of row 2 or less becomes the head.
    cFlameNode* reached = putOut;
    while (reached && reached->next && reached->next->row < row) reached = reached->next;
    if (reached && reached->row < row) {
        node->next = reached->next;
        reached->next = node;
    } else {
        node->next = putOut;
        putOut = node;
    }
    RemoveFlame(column, row);
    board[column + kBoardColumns * row] = 'V';
}

void cLevel::RemoveFlame(int column, int row)
{
    // Walks the links rather than the nodes, so the head is unlinked like any other. Without a
    // match nothing changes, the count included.
    for (cFlameNode** link = &flames; *link; link = &(*link)->next) {
        if ((*link)->col == column && (*link)->row == row) {
            cFlameNode* gone = *link;
            *link = gone->next;
            delete gone;
            --flameCount;
            return;
        }
    }
}
