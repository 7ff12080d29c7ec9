// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: a level record followed by a sequence of moves, played through
// the game's rules. Checks that the board, the flame lists and the pieces stay
// consistent whatever the bytes are.
#include "Level.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

int CountList(const cFlameNode* node)
{
    int n = 0;
    for (; node; node = node->next) ++n;
    return n;
}

void Check(bool condition)
{
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    char record[kBoardSize];
    std::memset(record, 'V', sizeof record);
    std::memcpy(record, data, size < sizeof record ? size : sizeof record);
    cLevel level;
    cVec2 ball{-1, -1}, crate{-1, -1};
    level.Load(record, ball, crate);
    const int flames = level.flameCount;
    Check(CountList(level.flames) == flames);

    const cVec2 speed{0.02f, 0.02f};
    for (std::size_t i = kBoardSize; i < size; ++i) {
        std::uint8_t op = data[i];
        if (op & 0x80) {
            level.ballActive = !level.ballActive;
            continue;
        }
        static const std::int8_t dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        const std::int8_t* d = dirs[op & 3];
        int elapsed = (op >> 2) & 0x1F;
        cVec2& piece = level.ballActive ? ball : crate;
        level.ClearTileAt(piece);
        for (int frame = 0; frame < 400; ++frame) {
            int result = level.Move(piece, d[0], d[1], speed, elapsed * 7);
            if (result & cLevel::kStopped) break;
        }
        Check(CountList(level.flames) == level.flameCount);
        Check(CountList(level.flames) + CountList(level.putOut) == flames);
        // putOut stays sorted by row.
        for (const cFlameNode* n = level.putOut; n && n->next; n = n->next) Check(n->row <= n->next->row);
    }
    return 0;
}
