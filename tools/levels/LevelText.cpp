// SPDX-License-Identifier: GPL-3.0-or-later
#include "LevelText.h"

#include "Level.h"

#include <sstream>

namespace {

// The tile letter of a design character, or 0 for none.
char TileOf(char c)
{
    // DesignGrid holds the reverse mapping, so a new tile has to be added in both places.
    switch (c) {
    case '#': return 'W';
    case '.': return 'V';
    case 'F': return 'F';
    case 'B': return 'B';
    case 'C': return 'C';
    default: return 0;
    }
}

// Leading spaces stay, so an indented grid row comes out too wide and an indented header is not
// recognised.
std::string TrimRight(std::string line)
{
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.pop_back();
    return line;
}

} // namespace

// Splits the text into lines first, then walks them with one index shared by the header, grid and
// note loops. An error does not stop the walk: a faulty level is left out and reading goes on, so
// one pass reports the problems of the whole text.
cDesignFile ParseDesigns(const std::string& text)
{
    cDesignFile file;
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(TrimRight(line));

    auto error = [&file](std::size_t index, const std::string& message) {
        file.errors.push_back("line " + std::to_string(index + 1) + ": " + message);
    };
    const std::string header = "level:";
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string& line = lines[i];
        if (line.empty() || line[0] == ';') {
            ++i;
            continue;
        }
        if (line.compare(0, header.size(), header) != 0) {
            error(i, "expected \"level: <title>\"");
            ++i;
            continue;
        }
        cLevelDesign level;
        level.line = static_cast<int>(i + 1);
        level.title = line.substr(header.size());
        level.title.erase(0, level.title.find_first_not_of(' '));
        level.record.assign(kBoardSize, 'V');
        ++i;
        bool whole = true;
        // The index moves with the row, but a break skips that step: a short grid leaves i on the
        // line that ended it, and a header there still starts the next level.
        for (int row = 0; row < kBoardRows; ++row, ++i) {
            if (i >= lines.size() || lines[i].empty() || lines[i][0] == ';' ||
                lines[i].compare(0, header.size(), header) == 0) {
                // At the end of the text there is no line to name, so the last one is used. It
                // exists, since the header was read.
                error(i < lines.size() ? i : lines.size() - 1,
                      "level \"" + level.title + "\" has " + std::to_string(row) + " rows instead of 12");
                whole = false;
                break;
            }
            const std::string& grid = lines[i];
            if (grid.size() != static_cast<std::size_t>(kBoardColumns)) {
                error(i, std::to_string(grid.size()) + " tiles instead of 16");
                whole = false;
                // A row of the wrong width still counts as a row, so the rows after it are checked
                // in their proper places.
                continue;
            }
            for (int column = 0; column < kBoardColumns; ++column) {
                char tile = TileOf(grid[column]);
                if (!tile) {
                    error(i, std::string("unknown tile '") + grid[column] + "' in column " + std::to_string(column));
                    whole = false;
                    continue;
                }
                // Row by row from the top: column 3 of row 2 goes to 3 + 16 * 2 = 35.
                level.record[column + kBoardColumns * row] = tile;
            }
        }
        // After a faulty grid this is skipped, and the outer loop passes over the comments
        // instead.
        for (; whole && i < lines.size() && !lines[i].empty() && lines[i][0] == ';'; ++i) {
            std::string note = lines[i].substr(1);
            note.erase(0, note.find_first_not_of(' '));
            level.notes.push_back(note);
        }
        if (whole) file.levels.push_back(level);
    }
    return file;
}

std::string FiguresNote(const cLevelDesign& level)
{
    const std::string key = "figures: ";
    for (const std::string& note : level.notes)
        if (note.compare(0, key.size(), key) == 0) return note.substr(key.size());
    return "";
}

std::string DesignGrid(const std::string& record)
{
    std::string grid;
    for (int row = 0; row < kBoardRows; ++row) {
        for (int column = 0; column < kBoardColumns; ++column) {
            std::size_t i = static_cast<std::size_t>(column + kBoardColumns * row);
            // A record that is too short is filled up with empty floor, so the grid always has its
            // full size.
            char tile = i < record.size() ? record[i] : 'V';
            switch (tile) {
            case 'W': grid += '#'; break;
            case 'V': grid += '.'; break;
            case 'F': case 'B': case 'C': grid += tile; break;
            default: grid += '?'; break;
            }
        }
        grid += '\n';
    }
    return grid;
}
