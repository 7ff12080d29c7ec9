// SPDX-License-Identifier: GPL-3.0-or-later
// A level record for the level tests from up to 12 design rows; rows and
// columns left out are walls (BoardText.h fills them with floor instead).
#pragma once
#include "LevelText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::string Board(std::vector<std::string> rows)
{
    std::string text = "level: test\n";
    for (std::size_t r = 0; r < 12; ++r) {
        std::string row = r < rows.size() ? rows[r] : "";
        row.resize(16, '#');
        text += row + "\n";
    }
    cDesignFile file = ParseDesigns(text);
    EXPECT_TRUE(file.errors.empty()) << file.errors.front();
    return file.levels.empty() ? std::string(192, 'V') : file.levels[0].record;
}
