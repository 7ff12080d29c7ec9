// SPDX-License-Identifier: GPL-3.0-or-later
// Level designs as text, and their 192-byte level records.
//
// A design file holds levels one after another. Each level starts with a
// line "level: <title>" followed by exactly 12 lines of exactly 16 tiles:
//
//   #  wall        .  empty floor    F  flame
//   B  the ball    C  the crate
//
// Lines whose first character is ';' are comments; blank lines and comments
// may stand between levels, not inside a grid. The comments right below a
// grid are the level's notes: the search tool and the shipped designs keep
// a level's figures there, in a line "; figures: ...". Trailing spaces and carriage
// returns are ignored.
#pragma once
#include <string>
#include <vector>

struct cLevelDesign {
    std::string title;
    int line = 0;       // line of the "level:" header, from 1
    std::string record; // 192 tile letters: W, V, F, B, C
    // The comment lines right below the grid, without the ';' and the
    // spaces after it.
    std::vector<std::string> notes;
};

struct cDesignFile {
    std::vector<cLevelDesign> levels;
    std::vector<std::string> errors; // "line N: message", in file order
};

// Reads every level of a design text; errors name the line they stand on.
cDesignFile ParseDesigns(const std::string& text);

// The text after "figures: " in a level's notes; empty without one.
std::string FiguresNote(const cLevelDesign& level);

// The 12 grid lines of a record in the design notation, each ending in '\n';
// a byte that is none of the five tiles shows as '?'.
std::string DesignGrid(const std::string& record);
