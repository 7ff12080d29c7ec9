// SPDX-License-Identifier: GPL-3.0-or-later
#include "Text.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace audio {

// Cuts source text into numbered lines of words and turns single words into checked values.
// ReadLines stamps each Line it keeps with file and number; the parsers take that Line along only
// so that Fail can put "file:number:" before the message and throw. Options splits its key=value
// words once, in the constructor, and its getters parse a value when asked and mark the key, so
// Finish has to come after the last getter. ParseNoteName alone reports bad text by returning
// false.
void Line::Fail(const std::string& message) const
{
    throw SourceError(file + ":" + std::to_string(number) + ": " + message);
}

const std::string& Line::Word(size_t index, const char* what) const
{
    if (index >= words.size())
        Fail(std::string("missing ") + what);
    return words[index];
}

std::vector<Line> ReadLines(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw SourceError(path + ": cannot be read");
    std::vector<Line> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        // Counted before anything is dropped, so blank and comment-only lines, which are not kept,
        // still leave the later numbers matching the source text.
        ++number;
        // A comment starts with '#' at the start of a word; inside a word
        // it is a sharp, as in "f#4".
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])))) {
                text.erase(i);
                break;
            }
        }
        std::istringstream words(text);
        Line line;
        line.file = path;
        line.number = number;
        std::string word;
        while (words >> word)
            line.words.push_back(word);
        if (!line.words.empty())
            lines.push_back(std::move(line));
    }
    return lines;
}

double ParseNumber(const std::string& text, const Line& where)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12x" leaves end one short of the end
    // and fails. Empty text needs its own test: there end already equals the end of the string.
    if (text.empty() || end != text.c_str() + text.size())
        where.Fail("'" + text + "' is not a number");
    return value;
}

int ParseInt(const std::string& text, const Line& where)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end != text.c_str() + text.size())
        where.Fail("'" + text + "' is not a whole number");
    return static_cast<int>(value);
}

std::pair<double, double> ParsePair(const std::string& text, const Line& where)
{
    // Only the first colon splits: "1:2:3" becomes "1" and "2:3", and the second half then fails
    // in ParseNumber.
    const size_t colon = text.find(':');
    if (colon == std::string::npos) {
        const double v = ParseNumber(text, where);
        return {v, v};
    }
    return {ParseNumber(text.substr(0, colon), where), ParseNumber(text.substr(colon + 1), where)};
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // The part after the last separator is added here, so n separators give n + 1 parts, empty
    // ones included: "a,,b" gives three, and empty text gives one empty part.
    parts.push_back(part);
    return parts;
}

Options::Options(const Line& line, size_t first) : line(line)
{
    for (size_t i = first; i < line.words.size(); ++i) {
        const std::string& word = line.words[i];
        const size_t eq = word.find('=');
        // "=5" is refused for its empty key, but "key=" passes with an empty value, which Text
        // returns and the numeric getters reject.
        if (eq == std::string::npos || eq == 0)
            line.Fail("expected key=value, found '" + word + "'");
        const std::string key = word.substr(0, eq);
        if (values.count(key))
            line.Fail("option '" + key + "' given twice");
        values[key] = word.substr(eq + 1);
        used[key] = false;
    }
}

// Does not mark the key as used: a key that is only tested here still fails in Finish.
bool Options::Has(const std::string& key) const { return values.count(key) != 0; }

double Options::Number(const std::string& key, double fallback)
{
    auto it = values.find(key);
    if (it == values.end())
        return fallback;
    used[key] = true;
    return ParseNumber(it->second, line);
}

int Options::Int(const std::string& key, int fallback)
{
    auto it = values.find(key);
    if (it == values.end())
        return fallback;
    used[key] = true;
    return ParseInt(it->second, line);
}

std::pair<double, double> Options::Pair(const std::string& key, std::pair<double, double> fallback)
{
    auto it = values.find(key);
    if (it == values.end())
        return fallback;
    used[key] = true;
    return ParsePair(it->second, line);
}

std::string Options::Text(const std::string& key, const std::string& fallback)
{
    auto it = values.find(key);
    if (it == values.end())
        return fallback;
    used[key] = true;
    return it->second;
}

void Options::Finish() const
{
    for (const auto& [key, wasUsed] : used)
        if (!wasUsed)
            line.Fail("unknown option '" + key + "'");
}

// Sets midi only on success. Octaves start at c, which is why a and b have the highest steps. For
// "bb2" the letter gives 11, the flat lowers it to 10, and (2 + 1) * 12 + 10 = 46.
bool ParseNoteName(const std::string& text, int& midi)
{
    static const int steps[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (text.size() < 2)
        return false;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    if (letter < 'a' || letter > 'g')
        return false;
    int semitone = steps[letter - 'a'];
    size_t i = 1;
    while (i < text.size() && (text[i] == '#' || text[i] == 'b')) {
        semitone += text[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i >= text.size())
        return false;
    bool negative = false;
    if (text[i] == '-') {
        negative = true;
        ++i;
    }
    // Exactly one digit must remain, and it must be the last character, so "c10" and "c4x" are
    // both refused.
    if (i + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
        return false;
    const int octave = (text[i] - '0') * (negative ? -1 : 1);
    midi = (octave + 1) * 12 + semitone;
    return true;
}

}  // namespace audio
