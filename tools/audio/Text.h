// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the text sources of sounds, instruments and scores: lines of
// whitespace-separated words, a word starting with '#' starts a comment
// (inside a word '#' is a sharp), key=value options.
// Every error names the file and line, so a typo in data stops the build
// with a message that points at it.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace audio {

class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Line {
    std::string file;
    int number = 0;
    std::vector<std::string> words;

    [[noreturn]] void Fail(const std::string& message) const;
    // The word at index, or a failure naming what was expected.
    const std::string& Word(size_t index, const char* what) const;
};

std::vector<Line> ReadLines(const std::string& path);

double ParseNumber(const std::string& text, const Line& where);
int ParseInt(const std::string& text, const Line& where);
// "a:b" gives {a, b}; "a" gives {a, a}.
std::pair<double, double> ParsePair(const std::string& text, const Line& where);
std::vector<std::string> Split(const std::string& text, char separator);

// key=value words of a line, from a given index on. Reading a key marks it
// used; Finish() fails on any key that nothing read (a misspelt option).
class Options {
public:
    Options(const Line& line, size_t first);
    bool Has(const std::string& key) const;
    double Number(const std::string& key, double fallback);
    int Int(const std::string& key, int fallback);
    std::pair<double, double> Pair(const std::string& key, std::pair<double, double> fallback);
    std::string Text(const std::string& key, const std::string& fallback);
    void Finish() const;
    const Line& Where() const { return line; }

private:
    const Line& line;
    std::map<std::string, std::string> values;
    std::map<std::string, bool> used;
};

// Pitch names: "c4" is middle C (MIDI 60), "a4" 440 Hz, "f#3", "bb2", "eb5".
// Returns false when text is not a note name.
bool ParseNoteName(const std::string& text, int& midi);

}  // namespace audio
