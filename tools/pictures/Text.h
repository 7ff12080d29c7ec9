// SPDX-License-Identifier: GPL-3.0-or-later
// Text drawn with FreeType into coverage masks.
#pragma once
#include <memory>
#include <string>

#include "Canvas.h"

namespace pictures {

// Reads UTF-8 text as Unicode code points (invalid bytes read as themselves).
std::u32string DecodeUtf8(const std::string& text);

// How a line of text is set: size, width and slant.
struct TextStyle {
    float size = 32;      // pixels per em
    float stretch = 1;    // horizontal scale of the letters
    float slant = 0;      // horizontal shift per pixel of height (0.2 = a clear italic)
    float tracking = 0;   // extra space after each letter, in pixels
};

// Ink extent of a piece of text relative to its pen start and baseline
// (y grows downwards, so top is negative above the baseline).
struct InkBox {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool empty = true;
};

class FontFace {
public:
    // Opens a TrueType file; throws std::runtime_error when it cannot.
    explicit FontFace(const std::string& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Advance width of the text (pen travel), in pixels.
    float Advance(const std::string& text, const TextStyle& style);
    // Ink extent of the text drawn from pen position 0 on baseline 0.
    InkBox Ink(const std::string& text, const TextStyle& style);
    // Height of capital letters above the baseline, in pixels.
    float CapHeight(const TextStyle& style);
    // Draws the text with its pen starting at x on the baseline y; coverage
    // is combined with what the mask holds by taking the larger value.
    void Draw(Field& mask, const std::string& text, float x, float baseline, const TextStyle& style);
    // Draws centred horizontally on cx by advance width.
    void DrawCentred(Field& mask, const std::string& text, float cx, float baseline, const TextStyle& style);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    float lastPen_ = 0;
    template <class Visit>
    void Walk(const std::string& text, float x, float baseline, const TextStyle& style, Visit&& visit);
};

} // namespace pictures
