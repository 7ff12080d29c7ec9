// SPDX-License-Identifier: GPL-3.0-or-later
// A level's 192 tile codes from rows of text, for tables of boards that stay
// readable. Up to 12 rows of up to 16 characters; rows and columns left out
// are empty floor. '.' or 'V' is floor, '#' or 'W' a wall, 'F' a flame, 'B'
// the ball, 'C' the crate. Header only: the game's and the editor's tests
// both use it.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

template <class Rows>
std::string BoardTextOf(const Rows& rows)
{
    constexpr std::size_t columns = 16, lines = 12;
    std::string board(columns * lines, 'V');
    std::size_t row = 0;
    for (std::string_view text : rows) {
        for (std::size_t column = 0; row < lines && column < columns && column < text.size(); ++column) {
            const char c = text[column];
            board[row * columns + column] = c == '.' ? 'V' : c == '#' ? 'W' : c;
        }
        ++row;
    }
    return board;
}

inline std::string BoardText(std::initializer_list<std::string_view> rows) { return BoardTextOf(rows); }
inline std::string BoardText(const std::vector<std::string>& rows) { return BoardTextOf(rows); }
