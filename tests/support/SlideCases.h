// SPDX-License-Identifier: GPL-3.0-or-later
// One table of slides that every implementation of the board rules is held
// to: the game's (cLevel::Move) and the editor's test mode. Each case is a
// board (with a ball, a crate and a flame, as a playable level has), the piece
// that moves, the arrow key and the board once the piece is at rest. Header
// only, like BoardText.h.
#pragma once
#include "BoardText.h"

#include <string>
#include <vector>

struct SlideCase {
    const char* name;
    std::string board;
    char piece;        // 'B' the ball, 'C' the crate (the other piece is first made active)
    char key;          // 'L', 'R', 'U' or 'D'
    std::string resting;
};

inline const std::vector<SlideCase>& SlideCases()
{
    static const std::vector<SlideCase> cases{
        {"ball stops at the board's edge",
         BoardText({"F...............", ".B..............", "C..............."}), 'B', 'R',
         BoardText({"F...............", "...............B", "C..............."})},
        {"ball stops in front of a wall",
         BoardText({"F...............", ".B.....#........", "C..............."}), 'B', 'R',
         BoardText({"F...............", "......B#........", "C..............."})},
        {"ball stops in front of the crate",
         BoardText({"F...............", "....C...........", "................", "....B..........."}), 'B', 'U',
         BoardText({"F...............", "....C...........", "....B..........."})},
        {"ball puts out every flame on its way",
         BoardText({"...............F", "B...FF.F........", "..............C."}), 'B', 'R',
         BoardText({"...............F", "...............B", "..............C."})},
        {"ball against an adjacent wall does not move",
         BoardText({"F...............", "#B..............", "C..............."}), 'B', 'L',
         BoardText({"F...............", "#B..............", "C..............."})},
        {"crate stops in front of a flame",
         BoardText({"F...............", ".B...C....F....."}), 'C', 'R',
         BoardText({"F...............", ".B.......CF....."})},
        {"crate against an adjacent flame does not move",
         BoardText({"F...............", ".B......CF......"}), 'C', 'R',
         BoardText({"F...............", ".B......CF......"})},
        {"crate stops in front of the ball",
         BoardText({"F...............", "................", "..........C.....", "................",
                    "................", "................", "..........B....."}), 'C', 'D',
         BoardText({"F...............", "................", "................", "................",
                    "................", "..........C.....", "..........B....."})},
        {"crate slides to the board's edge",
         BoardText({"F..B............", "................", "......C........."}), 'C', 'L',
         BoardText({"F..B............", "................", "C..............."})},
        {"ball goes down to the last row",
         BoardText({"F..............C", "...B............"}), 'B', 'D',
         BoardText({"F..............C", "................", "................", "................",
                    "................", "................", "................", "................",
                    "................", "................", "................", "...B............"})},
    };
    return cases;
}
