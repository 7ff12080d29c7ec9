// SPDX-License-Identifier: GPL-3.0-or-later
// Which character each cell of the font picture holds, shared by the font
// (cFont::Print) and the picture maker that paints it. Glyph set 0 holds the
// characters 32-127 in cells 0-95 and the letters of kExtraCharacters in
// cells 96-127; glyph set 1 holds the same in cells 128-255.
#pragma once
#include <string_view>

// The letters of French beyond ASCII, and its quotation marks, in cell order.
inline constexpr std::u32string_view kExtraCharacters = U"àâäçéèêëîïôöùûüÿœæÀÂÇÉÈÊËÎÔÙÛŒ«»";
static_assert(kExtraCharacters.size() == 32, "the rows 6 and 7 of a glyph set hold 32 characters");

// The glyph of character code within a set, 0-127: 0-95 for codes 32-127, 96
// on for the extra characters; 0, a space, for any other code.
constexpr int GlyphOf(char32_t code)
{
    if (code >= 32 && code < 128)
        return static_cast<int>(code) - 32;
    const std::size_t extra = kExtraCharacters.find(code);
    return extra == std::u32string_view::npos ? 0 : 96 + static_cast<int>(extra);
}

// Reads the character at text as UTF-8 and moves text past it; a byte that
// does not start a whole UTF-8 sequence is read alone, as U+FFFD.
constexpr char32_t NextCharacter(const char*& text)
{
    const auto byte = [](char c) { return static_cast<unsigned char>(c); };
    const unsigned char lead = byte(text[0]);
    const int more = lead < 0xC2 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF5 ? 3 : 0;
    constexpr char32_t kNotUtf8 = 0xFFFD;
    if (lead >= 0x80 && more == 0) {
        ++text;
        return kNotUtf8;
    }
    char32_t code = more == 0 ? lead : lead & (0x3F >> more);
    for (int i = 1; i <= more; ++i) {
        if ((byte(text[i]) & 0xC0) != 0x80) {
            ++text;
            return kNotUtf8;
        }
        code = (code << 6) | (byte(text[i]) & 0x3F);
    }
    text += 1 + more;
    return code;
}

// The number of glyphs text takes, each one advance wide.
constexpr std::size_t GlyphCount(const char* text)
{
    std::size_t count = 0;
    for (const char* p = text; *p != '\0'; ++count)
        NextCharacter(p);
    return count;
}
