// SPDX-License-Identifier: GPL-3.0-or-later
#include "Score.h"

#include "Text.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace audio {

namespace {

// ---------------------------------------------------------------- declarations

struct StyleSpec {
    // ParseStyle fills both fields together. A pad has no rhythm, so the name stays empty for Pad,
    // while Chord, Arp and Bass carry a name already checked against the rhythm table.
    enum Kind { None, Pad, Chord, Arp, Bass } kind = None;
    std::string rhythm;
};

struct Track {
    std::string name;
    int instrument = 0;  // 1-based
    int channels = 1;
    // Start of a block of consecutive channels, firstChannel to firstChannel + channels - 1.
    // ReadHeader gives the blocks out in file order from the same counter that numbers the drum
    // channels, so blocks do not overlap.
    int firstChannel = 0;
    double volume = 48;
    // Inclusive MIDI limits for voicings. Their middle is also the first reference pitch for
    // written notes without an octave: with 48 and 72 a bare name starts near 60.
    int low = 48, high = 72;
    StyleSpec style;
    // 0 leaves the choice to StyleToStrikes: four voices for an arp, otherwise one per channel.
    int voices = 0;
    int pan = -1;        // 0..255 on every note, -1 for the instrument's own
};

// One step of a rhythm. Hold starts nothing, so the step before it rings on, whereas Rest writes
// note-offs. StyleToStrikes repeats the list for as long as the section lasts.
struct RhythmItem {
    enum Kind { Index, All, Degree, Approach, Rest, Hold } kind = Rest;
    int value = 0;    // index, or semitones above the root for a degree
    int octave = 0;
    int length = 4;
    double velocity = 1.0;
};

// What a groove letter plays. Drums that name the same channel within a kit share a column, so a
// hit on one cuts off the other, and two hits on the same row are an error.
struct Drum {
    int instrument = 0;
    double volume = 48;
    int note = 60;
    int channel = 0;
};

struct Kit {
    std::string name;
    std::map<char, Drum> drums;
};

// All grids of a groove have the same length, which is kept in rows. Each character of a grid is
// one row, with bar lines already removed.
struct Groove {
    int rows = 0;
    std::map<char, std::string> grids;
    int line = 0;
};

// Covers the rows from start up to, but not including, start + length. The default is a rest, and
// for a rest root, bass and intervals carry no meaning.
struct Chord {
    int start = 0, length = 0;
    bool rest = true;
    int root = 0, bass = 0;         // pitch classes
    std::vector<int> intervals;     // above the root, root first (0)
};

// A source line together with the index of its first content word. Word 0 is the keyword or track
// name, and a track line may have options after it that first must skip.
struct SectionLine {
    Line line;
    size_t first = 1;
};

// Kept as raw lines until the song order asks for it, because notes and chords can only be checked
// against the final tracks, kits and bar length.
struct Section {
    std::string name;
    int bars = 4, rows = 0;
    double dyn = 1.0;
    int tempo = 0;
    Line where;
    std::vector<SectionLine> chordLines;
    std::map<std::string, std::vector<SectionLine>> parts;
};

// A note, a note-off or a hold written into a channel at a row.
struct Strike {
    // Counted from the start of the section, not of the song.
    int row = 0;
    int channel = 0;
    int note = Cell::kEmpty;  // MIDI, or Cell::kNoteOff
    double velocity = 1.0;
    int instrument = 0;
    double volume = 0.0;      // track or drum volume, before velocity
    CellEffect effect = CellEffect::None;
    int param = 0;
    // Picks the steeper of the two accent scales in CompileSection. Styles and drums set it;
    // written notes leave it off and get the milder one.
    bool metric = false;      // takes the metric accent
};

// ---------------------------------------------------------------- chord symbols

const std::map<std::string, std::vector<int>>& ChordQualities()
{
    // The order within an entry matters: when voices are short, ChordPitchClasses cuts from the
    // end, so the extensions stand last. Ninths and elevenths are written as 14 and 17 and fold
    // into one octave only when pitch classes are taken.
    static const std::map<std::string, std::vector<int>> table = {
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},         {"5", {0, 7}},
        {"7", {0, 4, 7, 10}},     {"maj7", {0, 4, 7, 11}},  {"m7", {0, 3, 7, 10}},
        {"mmaj7", {0, 3, 7, 11}}, {"6", {0, 4, 7, 9}},      {"m6", {0, 3, 7, 9}},
        {"9", {0, 4, 7, 10, 14}}, {"maj9", {0, 4, 7, 11, 14}}, {"m9", {0, 3, 7, 10, 14}},
        {"add9", {0, 4, 7, 14}},  {"madd9", {0, 3, 7, 14}}, {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},      {"7sus4", {0, 5, 7, 10}}, {"dim", {0, 3, 6}},
        {"dim7", {0, 3, 6, 9}},   {"m7b5", {0, 3, 6, 10}},  {"aug", {0, 4, 8}},
        {"11", {0, 7, 10, 14, 17}}, {"m11", {0, 3, 7, 10, 17}}, {"6/9", {0, 4, 9, 14}},
    };
    return table;
}

// Reads a letter in either case and at most one accidental, and leaves i on the first character
// after them, where the caller expects the quality or the end.
int PitchClass(const std::string& text, size_t& i, const Line& where)
{
    // Indexed from the letter A, so the table starts with 9 for A and reaches 0 at C.
    static const int steps[7] = {9, 11, 0, 2, 4, 5, 7};
    if (i >= text.size())
        where.Fail("missing chord root in '" + text + "'");
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    if (letter < 'A' || letter > 'G')
        where.Fail("'" + text + "' is not a chord");
    int pc = steps[letter - 'A'];
    ++i;
    if (i < text.size() && text[i] == '#') { ++pc; ++i; }
    else if (i < text.size() && text[i] == 'b') { --pc; ++i; }
    // The added 12 keeps Cb from going negative: 0 - 1 + 12 gives 11. B# goes the other way, from
    // 12 to 0.
    return (pc + 12) % 12;
}

// Splits a symbol into root, quality and optional bass. Am7/G gives root 9, quality "m7" and bass
// 7. Without a slash the bass equals the root, so the bass code needs no special case.
Chord ParseChord(const std::string& symbol, const Line& where)
{
    Chord chord;
    if (symbol == "N.C." || symbol == "r")
        return chord;
    chord.rest = false;
    size_t i = 0;
    chord.root = PitchClass(symbol, i, where);
    std::string quality;
    // "6/9" is a quality, any other slash names the bass.
    size_t slash = symbol.find('/', i);
    // The search for a bass restarts behind the quality's own slash, so C6/9/E still finds E as
    // its bass.
    if (symbol.compare(i, 3, "6/9") == 0)
        slash = symbol.find('/', i + 3);
    quality = symbol.substr(i, slash == std::string::npos ? std::string::npos : slash - i);
    const auto& table = ChordQualities();
    const auto it = table.find(quality);
    if (it == table.end())
        where.Fail("unknown chord quality '" + quality + "' in '" + symbol + "'");
    chord.intervals = it->second;
    chord.bass = chord.root;
    if (slash != std::string::npos) {
        size_t j = slash + 1;
        chord.bass = PitchClass(symbol, j, where);
        // The bass must end the symbol, otherwise trailing characters would be dropped without a
        // word.
        if (j != symbol.size())
            where.Fail("'" + symbol + "' is not a chord");
    }
    return chord;
}

// ---------------------------------------------------------------- note tokens

std::vector<std::string> Tokenize(const std::vector<std::string>& words, size_t first)
{
    // Brackets and bar lines become tokens of their own even when written against a note. "(c4
    // d)*2" gives "(", "c4", "d", ")" and "*2", so a repeat count or a chord suffix arrives as a
    // separate token after its bracket.
    std::vector<std::string> tokens;
    for (size_t w = first; w < words.size(); ++w) {
        std::string current;
        for (char c : words[w]) {
            if (c == '(' || c == ')' || c == '[' || c == ']' || c == '|') {
                if (!current.empty())
                    tokens.push_back(current);
                current.clear();
                tokens.push_back(std::string(1, c));
            } else {
                current += c;
            }
        }
        if (!current.empty())
            tokens.push_back(current);
    }
    return tokens;
}

// Expands ( ... )*n groups.
std::vector<std::string> ExpandRepeats(const std::vector<std::string>& tokens, size_t& i,
                                       const Line& where, bool inner)
{
    // The index is shared with the nested calls: each one starts behind its "(" and returns with i
    // just past the matching ")", where the caller looks for the count.
    std::vector<std::string> out;
    while (i < tokens.size()) {
        const std::string& token = tokens[i];
        if (token == "(") {
            ++i;
            std::vector<std::string> group = ExpandRepeats(tokens, i, where, true);
            int count = 1;
            // The count is optional and defaults to 1. "( c ( d )*2 )*2" becomes c d d c d d, and
            // a count of 0 removes the group.
            if (i < tokens.size() && !tokens[i].empty() && tokens[i][0] == '*') {
                count = ParseInt(tokens[i].substr(1), where);
                ++i;
            }
            for (int n = 0; n < count; ++n)
                out.insert(out.end(), group.begin(), group.end());
        } else if (token == ")") {
            if (!inner)
                where.Fail("')' without '('");
            ++i;
            return out;
        } else {
            out.push_back(token);
            ++i;
        }
    }
    if (inner)
        where.Fail("'(' without ')'");
    return out;
}

// Suffix of a note or chord: [:LEN] [!|?|@N]...
void ParseSuffix(const std::string& text, size_t i, int& length, double& velocity,
                 const Line& where)
{
    // Velocity starts afresh for each token, but length is left as the caller had it unless a
    // ":LEN" is present. That is how a length carries on to the tokens after it.
    velocity = 1.0;
    if (i < text.size() && text[i] == ':') {
        size_t j = i + 1;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
            ++j;
        if (j == i + 1)
            where.Fail("missing length in '" + text + "'");
        length = std::stoi(text.substr(i + 1, j - i - 1));
        if (length <= 0)
            where.Fail("a length must be positive in '" + text + "'");
        i = j;
    }
    while (i < text.size()) {
        // The marks multiply and may be repeated in any order: "!@50" gives 1.25 * 0.5 = 0.625,
        // and "!!" gives 1.5625.
        if (text[i] == '!') { velocity *= 1.25; ++i; }
        else if (text[i] == '?') { velocity *= 0.6; ++i; }
        else if (text[i] == '@') {
            size_t j = i + 1;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
                ++j;
            if (j == i + 1)
                where.Fail("missing volume after '@' in '" + text + "'");
            velocity *= std::stoi(text.substr(i + 1, j - i - 1)) / 100.0;
            i = j;
        } else {
            where.Fail("cannot read '" + text + "'");
        }
    }
}

// A pitch: name, accidentals, optional octave, octave marks. 'reference' is
// the previous pitch, for names without an octave.
int ParsePitch(const std::string& text, size_t& i, int reference, const Line& where)
{
    // The caller must pass an index inside the text, since the first character is read unchecked.
    // On return i stands at the suffix, or at the end of the text.
    static const int steps[7] = {9, 11, 0, 2, 4, 5, 7};
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    if (letter < 'a' || letter > 'g')
        where.Fail("'" + text + "' is not a note");
    int pc = steps[letter - 'a'];
    ++i;
    // The letter has already been consumed, so in "bb" the second b is a flat. The sum may leave
    // 0..11, which both branches below allow for.
    while (i < text.size() && (text[i] == '#' || text[i] == 'b')) {
        pc += text[i] == '#' ? 1 : -1;
        ++i;
    }
    int pitch;
    if (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        // The octave is a single digit, with c4 at (4 + 1) * 12 = 60. An accidental does not
        // change the octave it is counted in, so cb4 is 59.
        pitch = (text[i] - '0' + 1) * 12 + pc;
        ++i;
    } else {
        // Nearest to the reference; a tritone away goes up.
        pitch = reference + ((pc - reference) % 12 + 12) % 12;
        // The step up from the reference is 0 to 11 here, and anything above 6 is shorter
        // downwards. From 60, f# lies 6 up and stays at 66, while g lies 7 up and becomes 55.
        if (pitch - reference > 6)
            pitch -= 12;
    }
    // Applied after the nearest pitch is found, so a mark shifts the result by whole octaves: from
    // 60, g' is 55 + 12 = 67.
    while (i < text.size() && (text[i] == '\'' || text[i] == ',')) {
        pitch += text[i] == '\'' ? 12 : -12;
        ++i;
    }
    return pitch;
}

// Events follow each other without gaps, and their lengths together fill the section.
// NotesToStrikes does not read the length: a note sounds until the next strike on its channel.
struct NoteEvent {
    int start = 0, length = 0;
    std::vector<int> pitches;  // empty: rest
    double velocity = 1.0;
    bool hold = false;         // continues what sounded before the section
};

// Turns one part into timed events. Length and reference pitch both carry from token to token, so
// the result depends on reading the tokens strictly in order, after the repeats have been
// expanded.
std::vector<NoteEvent> ParseNotes(const SectionLine& part, int barRows, int sectionRows,
                                  int reference)
{
    const Line& where = part.line;
    std::vector<std::string> raw = Tokenize(where.words, part.first);
    size_t index = 0;
    const std::vector<std::string> tokens = ExpandRepeats(raw, index, where, false);
    std::vector<NoteEvent> events;
    int position = 0, length = 4;
    for (size_t t = 0; t < tokens.size(); ++t) {
        const std::string& token = tokens[t];
        if (token == "|") {
            // Bar lines write nothing and serve as a check on the counting. With 16 rows to a bar,
            // one at row 20 is reported as falling inside bar 2.
            if (position % barRows != 0)
                where.Fail("a bar line falls at row " + std::to_string(position) +
                           ", inside bar " + std::to_string(position / barRows + 1));
            continue;
        }
        NoteEvent event;
        event.start = position;
        if (token == "[") {
            size_t j = t + 1;
            // Inside the brackets each pitch is taken relative to the one before it, so a chord
            // can be spelled upwards without octaves.
            int chordReference = reference;
            for (; j < tokens.size() && tokens[j] != "]"; ++j) {
                size_t i = 0;
                const int pitch = ParsePitch(tokens[j], i, chordReference, where);
                if (i != tokens[j].size())
                    where.Fail("cannot read '" + tokens[j] + "' inside a chord");
                event.pitches.push_back(pitch);
                chordReference = pitch;
            }
            if (j >= tokens.size())
                where.Fail("'[' without ']'");
            if (event.pitches.empty())
                where.Fail("an empty chord");
            // The melody continues from the chord's first pitch, not its last, so a high top note
            // does not pull the following names upwards.
            reference = event.pitches.front();
            t = j;
            // Tokenize has cut the suffix off at "]", so it is the next token if there is one. A
            // token that starts with any other character belongs to the next event.
            if (t + 1 < tokens.size() && !tokens[t + 1].empty() &&
                (tokens[t + 1][0] == ':' || tokens[t + 1][0] == '!' ||
                 tokens[t + 1][0] == '?' || tokens[t + 1][0] == '@')) {
                ++t;
                ParseSuffix(tokens[t], 0, length, event.velocity, where);
            }
        } else if (token[0] == 'r' || token[0] == '~') {
            ParseSuffix(token, 1, length, event.velocity, where);
            if (token[0] == '~') {
                // A tie lengthens the previous event, which may also be a rest, and adds none of
                // its own. At the very start there is nothing to lengthen, so a hold event is
                // recorded and the previous section's sound runs on.
                if (!events.empty()) {
                    events.back().length += length;
                    position += length;
                    continue;
                }
                event.hold = true;
            }
        } else {
            size_t i = 0;
            const int pitch = ParsePitch(token, i, reference, where);
            ParseSuffix(token, i, length, event.velocity, where);
            event.pitches.push_back(pitch);
            reference = pitch;
        }
        event.length = length;
        position += length;
        events.push_back(event);
    }
    // Notes must fill the section exactly. Too few or too many rows are an error, not padded or
    // cut.
    if (position != sectionRows)
        where.Fail("the notes last " + std::to_string(position) + " rows, the section " +
                   std::to_string(sectionRows));
    return events;
}

// Words 0 and 1 are the keyword and the name, so items start at word 2. Bar lines are skipped
// without a check, since the bar length plays no part here.
std::vector<RhythmItem> ParseRhythm(const Line& where)
{
    std::vector<RhythmItem> items;
    int length = 4;
    for (size_t w = 2; w < where.words.size(); ++w) {
        const std::string& text = where.words[w];
        if (text == "|")
            continue;
        RhythmItem item;
        size_t i = 0;
        if (text[0] == 'x') { item.kind = RhythmItem::All; i = 1; }
        else if (text[0] == 'r') { item.kind = RhythmItem::Rest; i = 1; }
        else if (text[0] == '~') { item.kind = RhythmItem::Hold; i = 1; }
        else if (text[0] == 'a') { item.kind = RhythmItem::Approach; i = 1; }
        else if (text[0] == 'i' || text[0] == 'd') {
            // i3: chord-tone index 3; d5: bass degree 5.
            item.kind = text[0] == 'i' ? RhythmItem::Index : RhythmItem::Degree;
            size_t j = 1;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
                ++j;
            if (j == 1)
                where.Fail("missing number in '" + text + "'");
            // The number is kept as written. An index is resolved against the voicing, and a
            // degree against the chord in force, when the style is played.
            item.value = std::stoi(text.substr(1, j - 1));
            i = j;
            if (item.kind == RhythmItem::Degree) {
                static const std::map<int, int> degrees = {{1, 0}, {2, 2}, {3, 3}, {4, 5},
                                                           {5, 7}, {6, 9}, {7, 10}, {8, 12},
                                                           {9, 14}, {10, 15}, {12, 19}};
                if (!degrees.count(item.value))
                    where.Fail("unknown degree in '" + text + "'");
            }
        } else {
            where.Fail("cannot read rhythm item '" + text + "'");
        }
        // Octave marks come before the length and accents, as in "i0+:2!". Each one moves the item
        // by an octave, and they add up.
        while (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            item.octave += text[i] == '+' ? 1 : -1;
            ++i;
        }
        // The length carries over as in written notes: "x:2 r x" gives three items of 2 rows each.
        ParseSuffix(text, i, length, item.velocity, where);
        item.length = length;
        items.push_back(item);
    }
    if (items.empty())
        where.Fail("an empty rhythm");
    return items;
}

// ---------------------------------------------------------------- voicing

std::vector<int> ChordPitchClasses(const Chord& chord, int voices)
{
    // Works on a copy, since the chord keeps its full intervals for the bass degrees.
    std::vector<int> tones = chord.intervals;
    // Too many tones: leave out the fifth, then the root.
    auto drop = [&](int interval) {
        // Does nothing once the chord fits, so a triad with three voices keeps its fifth and root.
        const auto it = std::find(tones.begin(), tones.end(), interval);
        if (it != tones.end() && static_cast<int>(tones.size()) > voices)
            tones.erase(it);
    };
    drop(7);
    drop(0);
    // Still too many, so the last tones go. An m9 with 3 voices loses 7 and 0 and keeps 3, 10 and
    // 14; with 2 voices the 14 goes as well.
    while (static_cast<int>(tones.size()) > voices)
        tones.pop_back();
    std::vector<int> classes;
    for (int t : tones)
        classes.push_back((chord.root + t) % 12);
    return classes;
}

// Close-position voicing in [low, high], as near as possible to the previous one.
std::vector<int> Voice(const Chord& chord, int voices, int low, int high,
                       const std::vector<int>& previous)
{
    // Slides a window of neighbouring chord tones over the range and keeps the cheapest. The
    // result is sorted upwards, so voice v of one chord can be compared with voice v of the next,
    // and it is empty if there are too few tones even up to 127.
    const std::vector<int> classes = ChordPitchClasses(chord, voices);
    std::vector<int> available;
    for (int p = low; p <= high; ++p)
        if (std::find(classes.begin(), classes.end(), p % 12) != classes.end())
            available.push_back(p);
    // A range too narrow for the voices grows upwards.
    for (int p = high + 1; static_cast<int>(available.size()) < voices && p < 128; ++p)
        if (std::find(classes.begin(), classes.end(), p % 12) != classes.end())
            available.push_back(p);
    std::vector<int> best;
    double bestScore = 1e18;
    const double centre = (low + high) / 2.0;
    for (size_t s = 0; s + voices <= available.size(); ++s) {
        std::vector<int> window(available.begin() + s, available.begin() + s + voices);
        std::set<int> covered;
        for (int p : window)
            covered.insert(p % 12);
        // With more voices than tones, doubling is unavoidable, so only as many different tones
        // are asked for as exist.
        const size_t needed = std::min(classes.size(), static_cast<size_t>(voices));
        double score = 0.0;
        // Large enough to outweigh ordinary voice movement, so a window lacking a chord tone is
        // normally picked only when no complete one is available.
        if (covered.size() < needed)
            score += 1000.0;
        // Total movement in semitones. From 55 60 64 (C) to F, the window 57 60 65 costs 2 + 0 + 1
        // = 3 and beats 53 57 60, which costs 9.
        if (previous.size() == window.size()) {
            for (size_t v = 0; v < window.size(); ++v)
                score += std::abs(window[v] - previous[v]);
        } else {
            // With no previous voicing of this size, the window's mean is compared with the middle
            // of the range. For C in 48..72 the centre is 60, and 55 60 64 wins with a mean of
            // 59.67.
            double mean = 0.0;
            for (int p : window)
                mean += p;
            score += std::fabs(mean / voices - centre);
        }
        // The comparison is strict, so on a tie the lower window stays.
        if (score < bestScore) {
            bestScore = score;
            best = window;
        }
    }
    return best;
}

// Gives null past the last chord. The pointer leads into the caller's vector, and StyleToStrikes
// compares such addresses to notice a new chord, so the vector must not change in the meantime.
const Chord* ChordAt(const std::vector<Chord>& chords, int row)
{
    for (const Chord& c : chords)
        if (row >= c.start && row < c.start + c.length)
            return &c;
    return nullptr;
}

// ---------------------------------------------------------------- the compiler

class Compiler {
public:
    Compiler(const std::string& path, const std::string& instrumentFolder)
        : path(path), folder(instrumentFolder)
    {
    }

    // Works once per object. The tables and the result only grow, so a second run would stop at
    // the first section name, which is already taken.
    ScoreResult Run();

private:
    void ReadHeader(const std::vector<Line>& lines);
    Pattern CompileSection(const Section& section);
    void CompileTrack(const Track& track, const Section& section, std::vector<Strike>& out);
    void CompileTrackNotes(const Track& track, const Section& section, std::vector<Strike>& out);
    void CompileKit(const Kit& kit, const Section& section, std::vector<Strike>& out);
    void NotesToStrikes(const Track& track, const std::vector<NoteEvent>& events,
                        double volume, const Line& where, std::vector<Strike>& out);
    void StyleToStrikes(const Track& track, const StyleSpec& style, const Section& section,
                        double volume, const Line& where, std::vector<Strike>& out);
    StyleSpec ParseStyle(const std::string& text, const Line& where);

    std::string path, folder;
    ScoreResult result;
    int rowsPerBeat = 4, beatsPerBar = 4;
    // Holds 1-based numbers, the form stored in cells. CompileSection subtracts one to reach the
    // instrument itself.
    std::map<std::string, int> instrumentIndex;
    std::vector<Track> tracks;
    std::vector<Kit> kits;
    std::map<std::string, std::vector<RhythmItem>> rhythms;
    std::map<std::string, Groove> grooves;
    std::vector<Section> sections;
    std::vector<std::string> songOrder;
    Line songLine;
    // Keyed by kit name and channel name, so equal channel names in two kits stay apart.
    std::map<std::string, int> drumChannels;
};

// The rhythm must already have been read, so in the file it has to stand above a track that names
// it. A part inside a section is parsed after the whole file and may use one from further down.
StyleSpec Compiler::ParseStyle(const std::string& text, const Line& where)
{
    StyleSpec style;
    if (text == "pad") {
        style.kind = StyleSpec::Pad;
        return style;
    }
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        where.Fail("unknown style '" + text + "'");
    const std::string kind = text.substr(0, colon);
    style.rhythm = text.substr(colon + 1);
    if (!rhythms.count(style.rhythm))
        where.Fail("unknown rhythm '" + style.rhythm + "'");
    if (kind == "chord") style.kind = StyleSpec::Chord;
    else if (kind == "arp") style.kind = StyleSpec::Arp;
    else if (kind == "bass") style.kind = StyleSpec::Bass;
    else where.Fail("unknown style '" + kind + "'");
    return style;
}

// Reads the whole file in one pass, sections included. Order matters: instruments come before the
// tracks and drums that use them, and the format, rows_per_beat and beats_per_bar before the
// sections whose size they decide.
void Compiler::ReadHeader(const std::vector<Line>& lines)
{
    Song& song = result.song;
    int channel = 0;
    // At most one of these three is set, marking the open block that takes the lines below it.
    Kit* kit = nullptr;
    Groove* groove = nullptr;
    Section* section = nullptr;
    for (const Line& line : lines) {
        const std::string& key = line.words[0];
        auto value = [&](size_t i) { return ParseInt(line.Word(i, "value"), line); };
        // Lines that belong to the block above them.
        if (groove && key.size() == 1) {
            // In a groove, spaces and bar lines are only layout: "x... |o..." and "x...o..." give
            // the same grid.
            std::string grid;
            for (size_t i = 1; i < line.words.size(); ++i)
                for (char c : line.words[i])
                    if (c != '|')
                        grid += c;
            if (groove->grids.count(key[0]))
                line.Fail("drum '" + key + "' twice in one groove");
            if (groove->rows && static_cast<int>(grid.size()) != groove->rows)
                line.Fail("the grids of a groove must be equally long");
            // The first grid sets the length that the others are held to.
            groove->rows = static_cast<int>(grid.size());
            groove->grids[key[0]] = grid;
            continue;
        }
        if (kit && key == "drum") {
            const std::string letter = line.Word(1, "letter");
            if (letter.size() != 1)
                line.Fail("a drum is named by one letter");
            const std::string inst = line.Word(2, "instrument");
            if (!instrumentIndex.count(inst))
                line.Fail("unknown instrument '" + inst + "'");
            Options o(line, 3);
            Drum drum;
            drum.instrument = instrumentIndex[inst];
            drum.volume = o.Number("volume", 48);
            int note = 60;
            const std::string noteName = o.Text("note", "c4");
            if (!ParseNoteName(noteName, note))
                line.Fail("'" + noteName + "' is not a note");
            drum.note = note;
            // Without a channel option the letter names the channel, so each drum gets a column of
            // its own. Two drums that give the same name share one.
            const std::string channelName = kit->name + "." + o.Text("channel", letter);
            o.Finish();
            // The number is taken at first use, which keeps the columns in the order the file
            // introduces them.
            if (!drumChannels.count(channelName))
                drumChannels[channelName] = channel++;
            drum.channel = drumChannels[channelName];
            kit->drums[letter[0]] = drum;
            continue;
        }
        // Inside a section any first word outside this list is taken as a track or kit name. A new
        // top-level keyword must be added here too, or a section would swallow its line; a track
        // that bears one of these words cannot be given a part.
        static const std::set<std::string> topLevel = {
            "title", "format", "tempo", "rows_per_beat", "beats_per_bar", "mix", "global",
            "instrument", "track", "rhythm", "kit", "groove", "section", "song"};
        if (section && !topLevel.count(key)) {
            if (key == "chords")
                section->chordLines.push_back({line, 1});
            else
                section->parts[key].push_back({line, 1});
            continue;
        }
        // Closing the blocks here also protects the pointers: kit and section point into vectors,
        // and a later push_back may move the elements.
        kit = nullptr;
        groove = nullptr;
        section = nullptr;
        if (key == "title") {
            std::string title;
            for (size_t i = 1; i < line.words.size(); ++i)
                title += (i > 1 ? " " : "") + line.words[i];
            song.title = title;
        } else if (key == "format") {
            result.format = line.Word(1, "format");
            if (result.format != "it" && result.format != "xm")
                line.Fail("the format is it or xm");
        } else if (key == "tempo") {
            song.tempo = value(1);
            if (song.tempo < 32 || song.tempo > 255)
                line.Fail("tempo out of 32..255");
        } else if (key == "rows_per_beat") {
            rowsPerBeat = value(1);
            if (rowsPerBeat <= 0 || 24 % rowsPerBeat != 0 || 24 / rowsPerBeat > 31)
                line.Fail("rows_per_beat must divide 24");
            // A beat always has 24 ticks, so 4 rows to a beat give speed 6. In IT and XM a tick
            // lasts 2.5 / tempo seconds, which makes the tempo read as beats per minute: at 125,
            // 24 ticks take 0.48 s.
            song.speed = 24 / rowsPerBeat;
        } else if (key == "beats_per_bar") {
            beatsPerBar = value(1);
        } else if (key == "mix") {
            song.mixVolume = std::clamp(value(1), 0, 128);
        } else if (key == "global") {
            song.globalVolume = std::clamp(value(1), 0, 128);
        } else if (key == "instrument") {
            const std::string name = line.Word(1, "name");
            const std::string file = line.Word(2, "file");
            Instrument inst = ReadInstrument(folder + "/" + file + ".ins", name);
            Options o(line, 3);
            // The volume option scales what the instrument file gives, while pan replaces it.
            inst.volume *= o.Number("volume", 1.0);
            inst.pan = o.Number("pan", inst.pan);
            o.Finish();
            song.instruments.push_back(std::move(inst));
            // Taken after the push, so the first instrument is number 1. A repeated name refers to
            // the latest instrument, but tracks read earlier keep their number.
            instrumentIndex[name] = static_cast<int>(song.instruments.size());
        } else if (key == "track") {
            Track track;
            track.name = line.Word(1, "name");
            const std::string inst = line.Word(2, "instrument");
            if (!instrumentIndex.count(inst))
                line.Fail("unknown instrument '" + inst + "'");
            track.instrument = instrumentIndex[inst];
            Options o(line, 3);
            track.channels = o.Int("channels", 1);
            track.volume = o.Number("volume", 48);
            const std::string range = o.Text("range", "c3:c5");
            const auto parts = Split(range, ':');
            if (parts.size() != 2 || !ParseNoteName(parts[0], track.low) ||
                !ParseNoteName(parts[1], track.high) || track.low >= track.high)
                line.Fail("a range is low:high, e.g. c3:c5");
            if (o.Has("style"))
                track.style = ParseStyle(o.Text("style", ""), line);
            track.voices = o.Int("voices", 0);
            // Maps -1..1 to 1..255 with 0 in the middle at 128, and clamps values beyond that.
            // Without the option the field stays at -1 and CompileTrack writes no pan.
            if (o.Has("pan"))
                track.pan = std::clamp(static_cast<int>(std::lround(128 + 127 * o.Number("pan", 0))), 0, 255);
            o.Finish();
            track.firstChannel = channel;
            channel += track.channels;
            tracks.push_back(track);
        } else if (key == "rhythm") {
            rhythms[line.Word(1, "name")] = ParseRhythm(line);
        } else if (key == "kit") {
            kits.push_back({line.Word(1, "name"), {}});
            kit = &kits.back();
        } else if (key == "groove") {
            const std::string name = line.Word(1, "name");
            // A groove with a known name starts empty again, so the later definition replaces the
            // earlier one instead of adding to it.
            grooves[name] = Groove{};
            groove = &grooves[name];
            groove->line = line.number;
        } else if (key == "section") {
            Section s;
            s.name = line.Word(1, "name");
            s.where = line;
            Options o(line, 2);
            s.bars = o.Int("bars", 4);
            s.dyn = o.Number("dyn", 1.0);
            s.tempo = o.Int("tempo", 0);
            o.Finish();
            // Fixed at this point: 4 bars of 4 beats at 4 rows make 64 rows. The limit below
            // depends on the format, so an XM song must state its format first to get 256.
            s.rows = s.bars * beatsPerBar * rowsPerBeat;
            const int limit = result.format == "xm" ? 256 : 200;
            if (s.rows < 1 || s.rows > limit)
                line.Fail("a section has 1 to " + std::to_string(limit) + " rows");
            for (const Section& other : sections)
                if (other.name == s.name)
                    line.Fail("section '" + s.name + "' twice");
            sections.push_back(s);
            section = &sections.back();
        } else if (key == "song") {
            // Several song lines add up to one order. Errors about the order are reported at the
            // last of them.
            for (size_t i = 1; i < line.words.size(); ++i)
                songOrder.push_back(line.words[i]);
            songLine = line;
        } else {
            line.Fail("unknown setting '" + key + "'");
        }
    }
    song.channels = channel;
}

// Spreads each event over the track's channels, the first pitch on the first channel. Channels the
// event does not need are silenced once and then left alone.
void Compiler::NotesToStrikes(const Track& track, const std::vector<NoteEvent>& events,
                              double volume, const Line& where, std::vector<Strike>& out)
{
    // Starts as true because the previous section may have left a note on any channel. The first
    // event that is not a hold therefore silences the channels it does not use.
    std::vector<bool> sounding(static_cast<size_t>(track.channels), true);
    for (const NoteEvent& e : events) {
        // Writing nothing is what lets the earlier sound run on.
        if (e.hold)
            continue;
        if (static_cast<int>(e.pitches.size()) > track.channels)
            where.Fail("track '" + track.name + "' has " + std::to_string(track.channels) +
                       " channels, a chord needs " + std::to_string(e.pitches.size()));
        for (int c = 0; c < track.channels; ++c) {
            Strike s;
            s.row = e.start;
            s.channel = track.firstChannel + c;
            if (c < static_cast<int>(e.pitches.size())) {
                s.note = e.pitches[c];
                s.velocity = e.velocity;
                s.instrument = track.instrument;
                s.volume = volume;
                sounding[c] = true;
            } else if (sounding[c]) {
                s.note = Cell::kNoteOff;
                sounding[c] = false;
            } else {
                continue;
            }
            out.push_back(s);
        }
    }
}

// Works in two stages: it lays the section's chords end to end and checks that they fill it, then
// plays them either as a held pad or through the rhythm.
void Compiler::StyleToStrikes(const Track& track, const StyleSpec& style, const Section& section,
                              double volume, const Line& where, std::vector<Strike>& out)
{
    std::vector<Chord> chords;
    // A chord's length holds for those after it, across lines too: "C:8 F G:16" gives 8, 8 and 16
    // rows.
    int position = 0, length = 16;
    for (const SectionLine& cl : section.chordLines) {
        for (size_t w = 1; w < cl.line.words.size(); ++w) {
            const std::string& text = cl.line.words[w];
            if (text == "|") {
                if (position % (rowsPerBeat * beatsPerBar) != 0)
                    cl.line.Fail("a bar line falls inside a bar");
                continue;
            }
            const size_t colon = text.find(':');
            Chord chord = ParseChord(text.substr(0, colon), cl.line);
            if (colon != std::string::npos)
                length = ParseInt(text.substr(colon + 1), cl.line);
            chord.start = position;
            chord.length = length;
            position += length;
            chords.push_back(chord);
        }
    }
    if (chords.empty())
        where.Fail("track '" + track.name + "' plays a style, but section '" + section.name +
                   "' has no chords");
    if (position != section.rows)
        section.chordLines.front().line.Fail("the chords last " + std::to_string(position) +
                                             " rows, the section " + std::to_string(section.rows));

    // Takes a channel counted within the track. A note-off keeps instrument and volume at 0.
    auto strike = [&](int row, int channel, int note, double velocity) {
        Strike s;
        s.row = row;
        s.channel = track.firstChannel + channel;
        s.note = note;
        s.velocity = velocity;
        s.metric = true;
        if (note != Cell::kNoteOff) {
            s.instrument = track.instrument;
            s.volume = volume;
        }
        out.push_back(s);
    };
    // May exceed the channel count: an arp on two channels still picks from four tones. Pads and
    // full chords play just the lowest tones that have a channel.
    const int voices = track.voices > 0 ? track.voices
                       : style.kind == StyleSpec::Arp ? 4 : track.channels;

    if (style.kind == StyleSpec::Pad) {
        // held mirrors what each channel sounds, -1 for nothing. previous survives rests, so the
        // voices carry on from where they were before the pause.
        std::vector<int> previous, held(static_cast<size_t>(track.channels), -1);
        for (const Chord& chord : chords) {
            if (chord.rest) {
                // In row 0 every channel is stopped even though held is empty, since a note from
                // the previous section may still sound.
                for (int c = 0; c < track.channels; ++c)
                    if (held[c] >= 0 || chord.start == 0) {
                        strike(chord.start, c, Cell::kNoteOff, 1.0);
                        held[c] = -1;
                    }
                continue;
            }
            const std::vector<int> voicing = Voice(chord, voices, track.low, track.high, previous);
            previous = voicing;
            for (int c = 0; c < track.channels; ++c) {
                const int note = c < static_cast<int>(voicing.size()) ? voicing[c] : -1;
                // Going from 55 60 64 to 57 60 65, the middle channel gets no strike and its 60
                // rings through.
                if (note == held[c])
                    continue;  // a common tone holds across the change
                strike(chord.start, c, note >= 0 ? note : Cell::kNoteOff, 1.0);
                held[c] = note;
            }
        }
        return;
    }

    const std::vector<RhythmItem>& items = rhythms.at(style.rhythm);
    // Stays above zero, because an empty rhythm and lengths below 1 are refused, so the modulo
    // below is sound.
    int cycle = 0;
    for (const RhythmItem& item : items)
        cycle += item.length;
    std::vector<int> previous;
    const Chord* voicedFor = nullptr;
    std::vector<int> voicing;
    // Arp notes take the track's channels in turn, so each one rings until its channel comes round
    // again.
    int nextChannel = 0;
    const RhythmItem* current = nullptr;
    for (int row = 0; row < section.rows; ++row) {
        // The item that starts at this row of the bar-aligned cycle, if any.
        const RhythmItem* starting = nullptr;
        int at = 0;
        for (const RhythmItem& item : items) {
            // The rhythm counts from the section's start: with a cycle of 16, row 20 begins the
            // item at row 4. A cycle that does not divide the section is cut off at its end.
            if (at == row % cycle) {
                starting = &item;
                break;
            }
            at += item.length;
        }
        const Chord* chord = ChordAt(chords, row);
        // Row 0 is left out because there is no earlier item to carry on. Writing the same chord
        // again counts as a change and strikes anew.
        const bool chordChanged = chord && chord->start == row && row > 0;
        const RhythmItem* play = nullptr;
        if (starting && starting->kind != RhythmItem::Hold)
            play = starting;
        else if (chordChanged && current && current->kind != RhythmItem::Rest)
            play = current;  // a sounding note follows the chord change
        else if (row == 0 && starting == nullptr)
            play = nullptr;
        if (!play) {
            // With nothing to play in row 0, for example when the rhythm opens with a hold, the
            // notes left from the previous section are stopped.
            if (row == 0)
                for (int c = 0; c < track.channels; ++c)
                    strike(0, c, Cell::kNoteOff, 1.0);
            continue;
        }
        // Remembered even when the chord turns out to be a rest, so the item sounds again as soon
        // as the next chord enters, without waiting for a new item.
        current = play;
        if (play->kind == RhythmItem::Rest || !chord || chord->rest) {
            for (int c = 0; c < track.channels; ++c)
                strike(row, c, Cell::kNoteOff, 1.0);
            continue;
        }
        // Voiced once per chord, so the items within it draw on the same notes, and previous moves
        // on only from chord to chord.
        if (chord != voicedFor) {
            voicing = Voice(*chord, voices, track.low, track.high, previous);
            previous = voicing;
            voicedFor = chord;
        }
        const double velocity = play->velocity;
        switch (play->kind) {
        case RhythmItem::All: {
            for (int c = 0; c < track.channels; ++c)
                strike(row, c, c < static_cast<int>(voicing.size()) ? voicing[c] : Cell::kNoteOff,
                       velocity);
            break;
        }
        case RhythmItem::Index: {
            const int n = static_cast<int>(voicing.size());
            if (n == 0)
                break;
            // Indexes past the top climb by octaves: with three tones, i4 is the second tone (4 %
            // 3 = 1) one octave up (4 / 3 = 1).
            const int note = voicing[play->value % n] + 12 * (play->value / n + play->octave);
            // An index in a style other than arp always goes to the first channel, so each new
            // note cuts off the last.
            const int c = style.kind == StyleSpec::Arp ? nextChannel++ % track.channels : 0;
            strike(row, c, note, velocity);
            break;
        }
        case RhythmItem::Degree:
        case RhythmItem::Approach: {
            // The bass: the chord's bass note lies in the lowest octave of the range.
            const int bassRoot = track.low + ((chord->bass - track.low) % 12 + 12) % 12;
            int note;
            if (play->kind == RhythmItem::Approach) {
                // The chord that begins where this one ends. Past the last chord of the section,
                // or before a rest, the approach leads back to the present bass.
                const Chord* next = ChordAt(chords, chord->start + chord->length);
                const int nextBass = next && !next->rest ? next->bass : chord->bass;
                int target = track.low + ((nextBass - track.low) % 12 + 12) % 12;
                // Comes from the side the line is moving from. With low at 36, C to G has target
                // 43 and plays 42; G to C has target 36 and plays 37. If the bass stays, the note
                // is a semitone above it.
                note = target > bassRoot ? target - 1 : target + 1;
            } else {
                auto has = [&](int i) {
                    return std::find(chord->intervals.begin(), chord->intervals.end(), i) !=
                           chord->intervals.end();
                };
                // Thirds, fifths and sevenths are the chord's own.
                const int third = has(4) ? 4 : has(3) ? 3 : has(5) ? 5 : 2;
                // A diminished chord gives 6 and an augmented one 8. A chord that has none of the
                // three, such as 6/9, gets a perfect fifth.
                const int fifth = has(7) ? 7 : has(6) ? 6 : has(8) ? 8 : 7;
                // Without a seventh the chord's sixth stands in, and a plain triad takes the
                // octave.
                const int seventh = has(10) ? 10 : has(11) ? 11 : has(9) ? 9 : 12;
                int semis = 0;
                switch (play->value) {
                case 2: semis = 2; break;
                case 3: semis = third; break;
                case 4: semis = 5; break;
                case 5: semis = fifth; break;
                case 6: semis = 9; break;
                case 7: semis = seventh; break;
                case 9: semis = 14; break;
                case 10: semis = third + 12; break;
                case 12: semis = fifth + 12; break;
                default: break;
                }
                // Over a slash bass, the chord's tones count from its root above that bass.
                const int rootAbove = bassRoot + (chord->root - chord->bass + 12) % 12;
                // Degrees 1 and 8 are the written bass itself: over C/E they play E, not C.
                if (play->value == 1)
                    note = bassRoot;
                else if (play->value == 8)
                    note = bassRoot + 12;
                else
                    note = rootAbove + semis;
                // Keeps the line within an octave and a fifth of its bass. For C/E with low at 40,
                // the bass is 40 and C lies at 48; degree 10 gives 48 + 16 = 64, above 59, and
                // drops to 52. Octave marks are added afterwards and may go beyond.
                if (note > bassRoot + 19)
                    note -= 12;
            }
            strike(row, 0, note + 12 * play->octave, velocity);
            break;
        }
        case RhythmItem::Rest:
        case RhythmItem::Hold:
            break;
        }
    }
}

void Compiler::CompileTrack(const Track& track, const Section& section, std::vector<Strike>& out)
{
    // Marks where this track's strikes begin, since the vector already holds those of earlier
    // tracks, which must keep their own pan.
    const size_t first = out.size();
    CompileTrackNotes(track, section, out);
    if (track.pan >= 0)
        for (size_t i = first; i < out.size(); ++i)
            if (out[i].note >= 0 && out[i].effect == CellEffect::None) {
                out[i].effect = CellEffect::Pan;
                out[i].param = track.pan;
            }
}

// Decides where the notes come from: a copy of another track, notes in the section, or the style.
// A track with none of these is silenced in row 0, so that nothing runs over from the section
// before.
void Compiler::CompileTrackNotes(const Track& track, const Section& section, std::vector<Strike>& out)
{
    const auto it = section.parts.find(track.name);
    StyleSpec style = track.style;
    double volume = track.volume;
    if (it == section.parts.end()) {
        if (style.kind == StyleSpec::None || section.chordLines.empty()) {
            for (int c = 0; c < track.channels; ++c)
                out.push_back({0, track.firstChannel + c, Cell::kNoteOff});
            return;
        }
        StyleToStrikes(track, style, section, volume * section.dyn, section.where, out);
        return;
    }
    // Options before the notes, e.g. "pad volume=0.6 style=chord:stabs".
    SectionLine content = it->second.front();
    size_t first = 1;
    const Line& line = content.line;
    // Options are the leading words that contain "="; the first word without one starts the notes.
    while (first < line.words.size() && line.words[first].find('=') != std::string::npos)
        ++first;
    std::string copyOf;
    int transpose = 0, delay = 0;
    {
        // A shortened copy, so that Options gets no notes to read. The full line is still used for
        // error messages.
        Line optionLine = line;
        optionLine.words.resize(first);
        Options o(optionLine, 1);
        // Scales the track's volume for this section, so 0.5 on a track at 48 gives 24 before the
        // section's dyn is applied.
        volume *= o.Number("volume", 1.0);
        if (o.Has("style"))
            style = ParseStyle(o.Text("style", ""), line);
        copyOf = o.Text("copy", "");
        transpose = o.Int("transpose", 0);
        delay = o.Int("delay", 0);
        o.Finish();
    }
    volume *= section.dyn;
    if (!copyOf.empty()) {
        // The notes of another track in this section, moved by some semitones.
        const auto source = section.parts.find(copyOf);
        const auto other = std::find_if(tracks.begin(), tracks.end(),
                                        [&](const Track& t) { return t.name == copyOf; });
        if (source == section.parts.end() || other == tracks.end())
            line.Fail("there are no notes of '" + copyOf + "' to copy here");
        SectionLine copied = source->second.front();
        size_t from = 1;
        // The source's own options are skipped, so its volume, transposition or delay do not pass
        // to the copy.
        while (from < copied.line.words.size() &&
               copied.line.words[from].find('=') != std::string::npos)
            ++from;
        copied.first = from;
        for (size_t i = 1; i < source->second.size(); ++i)
            copied.line.words.insert(copied.line.words.end(),
                                     source->second[i].line.words.begin() + 1,
                                     source->second[i].line.words.end());
        // Uses the middle of the source's range, not this track's, so that names without an octave
        // come out at the same pitches as in the original before transposing.
        std::vector<NoteEvent> events = ParseNotes(copied, rowsPerBeat * beatsPerBar, section.rows,
                                                   (other->low + other->high) / 2);
        for (NoteEvent& e : events)
            for (int& p : e.pitches)
                p += transpose;
        if (delay > 0) {
            // An echo: everything later by some rows, what runs past the end cut off.
            std::vector<NoteEvent> later;
            // A rest fills the rows before the echo and also stops what this track was still
            // sounding.
            NoteEvent silence;
            silence.length = delay;
            later.push_back(silence);
            for (NoteEvent e : events) {
                e.start += delay;
                if (e.start >= section.rows)
                    break;
                e.length = std::min(e.length, section.rows - e.start);
                // The opening silence has already ended whatever a hold would have continued, so
                // it becomes an ordinary rest.
                e.hold = false;
                later.push_back(e);
            }
            events = later;
        }
        NotesToStrikes(track, events, volume, line, out);
        return;
    }
    // The notes may run over several lines of the same track.
    SectionLine notes = content;
    notes.first = first;
    // Word 0 repeats the track name on each line and is left out. Options are recognised on the
    // first line only.
    for (size_t i = 1; i < it->second.size(); ++i)
        notes.line.words.insert(notes.line.words.end(), it->second[i].line.words.begin() + 1,
                                it->second[i].line.words.end());
    if (notes.first >= notes.line.words.size()) {
        if (style.kind == StyleSpec::None)
            line.Fail("track '" + track.name + "' has neither notes nor a style here");
        StyleToStrikes(track, style, section, volume, line, out);
        return;
    }
    // A lone "-" silences the track here, even if it has a style that would otherwise play.
    if (notes.line.words[notes.first] == "-" && notes.line.words.size() == notes.first + 1) {
        for (int c = 0; c < track.channels; ++c)
            out.push_back({0, track.firstChannel + c, Cell::kNoteOff});
        return;
    }
    const std::vector<NoteEvent> events = ParseNotes(
        notes, rowsPerBeat * beatsPerBar, section.rows, (track.low + track.high) / 2);
    NotesToStrikes(track, events, volume, line, out);
}

// Lays grooves end to end until the section is full. Unlike a track, a kit without a line writes
// no note-offs, so earlier drums are left to ring out.
void Compiler::CompileKit(const Kit& kit, const Section& section, std::vector<Strike>& out)
{
    const auto it = section.parts.find(kit.name);
    if (it == section.parts.end())
        return;
    std::vector<std::string> names;
    for (const SectionLine& part : it->second)
        for (size_t w = 1; w < part.line.words.size(); ++w)
            names.push_back(part.line.words[w]);
    const Line& where = it->second.front().line;
    if (names.size() == 1 && names[0] == "-")
        return;
    int row = 0;
    // Catches drums that share a channel and fall on the same row, where one hit would otherwise
    // overwrite the other in the cell.
    std::set<std::pair<int, int>> struck;  // (row, channel)
    for (const std::string& word : names) {
        std::string name = word;
        int count = 1;
        const size_t star = word.find('*');
        if (star != std::string::npos) {
            name = word.substr(0, star);
            // "beat*3" plays the groove beat three times; a count of 0 plays it not at all.
            count = ParseInt(word.substr(star + 1), where);
        }
        const auto g = grooves.find(name);
        if (g == grooves.end())
            where.Fail("unknown groove '" + name + "'");
        for (int n = 0; n < count; ++n) {
            for (const auto& [letter, grid] : g->second.grids) {
                const auto d = kit.drums.find(letter);
                if (d == kit.drums.end())
                    where.Fail("groove '" + name + "' plays drum '" + std::string(1, letter) +
                               "', which kit '" + kit.name + "' lacks");
                for (size_t r = 0; r < grid.size(); ++r) {
                    const char c = grid[r];
                    if (c == '.' || c == '-')
                        continue;
                    Strike s;
                    s.row = row + static_cast<int>(r);
                    s.channel = d->second.channel;
                    if (!struck.insert({s.row, s.channel}).second)
                        where.Fail("groove '" + name + "': two drums of one channel hit at row " +
                                   std::to_string(s.row));
                    s.note = d->second.note;
                    s.instrument = d->second.instrument;
                    s.volume = d->second.volume * section.dyn;
                    s.metric = true;
                    if (c == 'x') s.velocity = 1.0;
                    else if (c == 'X') s.velocity = 1.3;
                    else if (c == 'o') s.velocity = 0.55;
                    else if (c == 'R') {
                        s.velocity = 0.8;
                        s.effect = CellEffect::Retrigger;
                        // The parameter follows the song's speed: 2 from speed 4 upwards, that is
                        // with 6 rows to a beat or fewer, and 1 for finer grids.
                        s.param = result.song.speed >= 4 ? 2 : 1;
                    } else {
                        where.Fail("groove '" + name + "': unknown hit '" + std::string(1, c) + "'");
                    }
                    out.push_back(s);
                }
            }
            // Advanced once per pass, after all its grids, since these sound at the same time.
            row += g->second.rows;
        }
    }
    if (row != section.rows)
        where.Fail("the grooves last " + std::to_string(row) + " rows, the section " +
                   std::to_string(section.rows));
}

Pattern Compiler::CompileSection(const Section& section)
{
    // ReadHeader files any unknown first word as a part, so a misspelt track name is first noticed
    // here.
    for (const auto& [name, lines] : section.parts) {
        const bool known =
            std::any_of(tracks.begin(), tracks.end(), [&](const Track& t) { return t.name == name; }) ||
            std::any_of(kits.begin(), kits.end(), [&](const Kit& k) { return k.name == name; });
        if (!known)
            lines.front().line.Fail("no track or kit is called '" + name + "'");
    }
    // Everything is gathered first and written afterwards. The accents, volumes and the rule for
    // shared cells are thus applied in one place.
    std::vector<Strike> strikes;
    for (const Track& track : tracks)
        CompileTrack(track, section, strikes);
    for (const Kit& kit : kits)
        CompileKit(kit, section, strikes);

    const int channels = result.song.channels;
    Pattern pattern;
    pattern.rows = section.rows;
    // Stored row by row: the cell for a row and channel is at row * channels + channel.
    pattern.cells.assign(static_cast<size_t>(section.rows * channels), Cell{});
    // Later strikes on the same cell win, so a note replaces a note-off.
    const int barRows = rowsPerBeat * beatsPerBar;
    for (Strike s : strikes) {
        // A gentle metric accent on accompaniment and drums: the bar's first
        // beat full, other beats a little softer, notes between beats softer still.
        if (s.metric)
            s.velocity *= s.row % barRows == 0 ? 1.0 : s.row % rowsPerBeat == 0 ? 0.93 : 0.85;
        else if (s.note >= 0)
            s.velocity *= s.row % barRows == 0 ? 1.0 : s.row % rowsPerBeat == 0 ? 0.96 : 0.92;
        Cell& cell = pattern.cells[static_cast<size_t>(s.row * channels + s.channel)];
        // A note-off gives way to whatever the cell already holds, so the order of the two does
        // not matter.
        if (s.note == Cell::kNoteOff && cell.note != Cell::kEmpty)
            continue;
        cell.note = s.note;
        cell.instrument = s.instrument;
        // -1 stands for no volume, as a note-off has none to set.
        cell.volume = -1;
        if (s.note >= 0) {
            const Instrument& inst = result.song.instruments.at(static_cast<size_t>(s.instrument - 1));
            // A written note with "!" on a track at 48, on a beat that is not the bar's first,
            // gives 48 * 1.25 * 0.96 = 57.6, stored as 58 if the instrument's volume is 1. The
            // lower limit of 1 keeps a soft note from vanishing.
            cell.volume = std::clamp(static_cast<int>(std::lround(s.volume * s.velocity * inst.volume)), 1, 64);
        }
        cell.effect = s.effect;
        cell.param = s.param;
    }
    if (section.tempo > 0) {
        bool placed = false;
        // The tempo must stand in row 0 to hold for the whole section. The search runs from the
        // last channel back and takes the first free effect column; a panned note in row 0
        // occupies its own.
        for (int c = channels - 1; c >= 0 && !placed; --c) {
            Cell& cell = pattern.cells[static_cast<size_t>(c)];
            if (cell.effect == CellEffect::None) {
                cell.effect = CellEffect::Tempo;
                cell.param = section.tempo;
                placed = true;
            }
        }
        if (!placed)
            section.where.Fail("no free effect column for the tempo");
    }
    return pattern;
}

// Reads the file, checks what has no usable default, then compiles the sections in song order.
// Throws on the first error, so no partial song is returned.
ScoreResult Compiler::Run()
{
    const std::vector<Line> lines = ReadLines(path);
    ReadHeader(lines);
    if (result.format.empty())
        throw SourceError(path + ": no format");
    if (tracks.empty() && kits.empty())
        throw SourceError(path + ": no track");
    if (songOrder.empty())
        throw SourceError(path + ": no song order");
    Song& song = result.song;
    // The formats allow 32 channels in XM and 64 in IT. The total is known only after the whole
    // file has been read.
    if (song.channels > (result.format == "xm" ? 32 : 64))
        throw SourceError(path + ": too many channels");
    std::map<std::string, int> patternOf;
    for (const std::string& name : songOrder) {
        // Each section is compiled once, when the order first names it. "A B A" gives two patterns
        // and the orders 0 1 0. A section the order leaves out is not compiled, so mistakes in its
        // notes go unreported.
        if (!patternOf.count(name)) {
            const auto it = std::find_if(sections.begin(), sections.end(),
                                         [&](const Section& s) { return s.name == name; });
            if (it == sections.end())
                songLine.Fail("unknown section '" + name + "'");
            song.patterns.push_back(CompileSection(*it));
            patternOf[name] = static_cast<int>(song.patterns.size() - 1);
        }
        song.orders.push_back(patternOf[name]);
    }
    return result;
}

}  // namespace

ScoreResult CompileScore(const std::string& path, const std::string& instrumentFolder)
{
    // A fresh Compiler for every call, so nothing carries over from one score to the next.
    return Compiler(path, instrumentFolder).Run();
}

}  // namespace audio
