// SPDX-License-Identifier: GPL-3.0-or-later
#include "Recipe.h"

#include "Catalogue.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace pictures {

namespace {
// Turns "key = value" text into an ordered list of trimmed pairs and answers typed lookups on it.
// Load reads a file and hands it to Parse; Translate then rewrites values and key names in place,
// so it has to run before lookups that should see the translated entries. The typed getters go
// through Has and Text, which means a repeated key yields its last value, and their errors start
// with the recipe's origin.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}
} // namespace

Recipe Recipe::Load(const std::string& path) {
    // Binary mode can leave a carriage return at the end of a line; Trim removes it during
    // parsing.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read recipe " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path);
}

Recipe Recipe::Parse(const std::string& text, const std::string& origin) {
    Recipe r;
    r.origin_ = origin;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        // Only the first '=' splits the line, so "text = a = b" gives the value "a = b". An empty
        // value is accepted, an empty key is not.
        size_t eq = t.find('=');
        if (eq == std::string::npos || Trim(t.substr(0, eq)).empty())
            throw std::runtime_error(origin + ":" + std::to_string(number) + ": expected key = value");
        r.entries_.emplace_back(Trim(t.substr(0, eq)), Trim(t.substr(eq + 1)));
    }
    return r;
}

void Recipe::Translate(const Catalogue& catalogue) {
    // The keys whose values are words a player reads; the others (painters,
    // fonts, recipes) keep their names whatever they spell.
    static const std::set<std::string> kWords = {"text", "subtitle", "title", "heading", "para", "note", "keys"};
    // "key@LANG = value" stands for "key = value" in that language only (a
    // smaller text where the language's words run longer).
    const std::string own = "@" + catalogue.Language();
    for (auto& e : entries_) {
        // This test comes before the suffix is cut, so the value of "text@de" is taken as written
        // and not looked up in the catalogue.
        if (kWords.count(e.first)) e.second = catalogue.Translate(e.second);
        // With language "de", "text@de" becomes "text" and wins only if it stands after the plain
        // entry, because Text returns the last match. A bare "@de" is left alone so that no key
        // becomes empty.
        if (!catalogue.Language().empty() && e.first.size() > own.size() &&
            e.first.compare(e.first.size() - own.size(), own.size(), own) == 0)
            e.first.resize(e.first.size() - own.size());
    }
}

bool Recipe::Has(const std::string& key) const {
    for (const auto& e : entries_)
        if (e.first == key) return true;
    return false;
}

std::string Recipe::Text(const std::string& key, const std::string& fallback) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->first == key) return it->second;
    return fallback;
}

std::vector<std::string> Recipe::All(const std::string& key) const {
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.first == key) out.push_back(e.second);
    return out;
}

float Recipe::Number(const std::string& key, float fallback) const {
    if (!Has(key)) return fallback;
    std::string v = Text(key);
    try {
        size_t used = 0;
        float f = std::stof(v, &used);
        // std::stof stops at the first character it cannot use, so "12px" yields 12 with used at
        // 2; comparing with the full length rejects it. Parse failures are caught and end in the
        // same error below.
        if (used == v.size()) return f;
    } catch (const std::exception&) {
    }
    throw std::runtime_error(origin_ + ": " + key + " is not a number: " + v);
}

int Recipe::Integer(const std::string& key, int fallback) const {
    if (!Has(key)) return fallback;
    std::string v = Text(key);
    try {
        size_t used = 0;
        int i = std::stoi(v, &used);
        if (used == v.size()) return i;
    } catch (const std::exception&) {
    }
    throw std::runtime_error(origin_ + ": " + key + " is not a whole number: " + v);
}

Colour Recipe::Tint(const std::string& key, const Colour& fallback) const {
    if (!Has(key)) return fallback;
    std::string v = Text(key);
    // Checking length and digits first means std::stoul sees exactly six hex digits, so it cannot
    // throw or accept a sign.
    if (v.size() == 7 && v[0] == '#' && v.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos)
        return Hex(unsigned(std::stoul(v.substr(1), nullptr, 16)));
    throw std::runtime_error(origin_ + ": " + key + " is not a colour #rrggbb: " + v);
}

std::pair<int, int> Recipe::Size(int fallbackW, int fallbackH) const {
    if (!Has("size")) return {fallbackW, fallbackH};
    std::istringstream in(Text("size"));
    int w = 0, h = 0;
    std::string rest;
    // Reading a further word must fail, which rejects "64 64 x" and also "64 64.5", where ".5" is
    // left over. The fallback size is not checked against these limits.
    if (!(in >> w >> h) || (in >> rest) || w <= 0 || h <= 0 || w > 4096 || h > 4096)
        throw std::runtime_error(origin_ + ": size must be two whole numbers from 1 to 4096");
    return {w, h};
}

} // namespace pictures
