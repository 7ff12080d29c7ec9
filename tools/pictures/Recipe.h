// SPDX-License-Identifier: GPL-3.0-or-later
// A picture recipe: "key = value" lines read from a .pic file. Lines starting
// with '#' are comments; a key may repeat (for lists such as lines of text).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"

namespace pictures {

class Recipe {
public:
    // Reads a recipe; throws std::runtime_error naming the file and line on a
    // line that is not "key = value".
    static Recipe Load(const std::string& path);
    static Recipe Parse(const std::string& text, const std::string& origin);

    const std::string& Origin() const { return origin_; }
    // Replaces the words of the picture (text, subtitle and the help page's
    // lines) that the catalogue translates by their translations.
    void Translate(const class Catalogue& catalogue);
    bool Has(const std::string& key) const;
    // The last value of key, or fallback.
    std::string Text(const std::string& key, const std::string& fallback = "") const;
    // Every value of key, in file order.
    std::vector<std::string> All(const std::string& key) const;
    // Numbers and colours; a value that does not parse throws with the key's name.
    float Number(const std::string& key, float fallback) const;
    int Integer(const std::string& key, int fallback) const;
    Colour Tint(const std::string& key, const Colour& fallback) const; // "#rrggbb"
    // Every entry in file order, for recipes whose lines form a sequence.
    const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }
    // "size = width height".
    std::pair<int, int> Size(int fallbackW, int fallbackH) const;

private:
    std::string origin_;
    std::vector<std::pair<std::string, std::string>> entries_;
};

} // namespace pictures
