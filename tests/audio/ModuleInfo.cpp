// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModuleInfo.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

namespace audiotest {

namespace {

// Parses the bytes of an .it or .xm module into one common form and walks it row by row to measure
// a pass through the song. ReadModuleInfo picks ReadIt or ReadXm by the file's signature; both
// decode through a bounds-checked Reader and fill a Song with orders and patterns whose rows keep
// note counts and timing or flow commands. The playback loop then sees no difference between the
// formats. Instrument and sample counts go straight into ModuleInfo during parsing, while notes,
// channels and seconds come from the walk, so unplayed patterns add nothing to them.
struct Command {
    enum Kind { None, Speed, Tempo, Break, Jump } kind = None;
    int value = 0;
};

struct Row {
    std::vector<Command> commands;
    int notes = 0;
    std::set<int> channels;
};

struct Song {
    int speed = 6, tempo = 125;
    std::vector<int> orders;             // pattern numbers, already without skips
    std::vector<std::vector<Row>> patterns;
};

// Little-endian access by absolute offset. It holds a reference, so the byte vector must outlive
// the reader.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : bytes(bytes) {}
    bool Has(size_t at, size_t count) const { return at + count <= bytes.size(); }
    // Past the end this gives -1, which no real byte can equal, whereas U16 gives 0.
    int U8(size_t at) const { return Has(at, 1) ? bytes[at] : -1; }
    // Low byte first: 34 12 in hex reads as 0x1234.
    unsigned U16(size_t at) const { return Has(at, 2) ? bytes[at] | (bytes[at + 1] << 8) : 0; }
    uint32_t U32(size_t at) const { return U16(at) | (static_cast<uint32_t>(U16(at + 2)) << 16); }
    const std::vector<uint8_t>& bytes;
};

bool ReadIt(const Reader& r, Song& song, ModuleInfo& info)
{
    const unsigned orderCount = r.U16(32), instrumentCount = r.U16(34);
    const unsigned sampleCount = r.U16(36), patternCount = r.U16(38);
    song.speed = r.U8(50);
    song.tempo = r.U8(51);
    info.instruments = static_cast<int>(instrumentCount);
    size_t at = 192;
    for (unsigned i = 0; i < orderCount; ++i) {
        const int order = r.U8(at + i);
        if (order == 255)
            break;
        // An order read past the end arrives as -1, is stored, and makes the playback loop report
        // a missing pattern.
        if (order != 254)
            song.orders.push_back(order);
    }
    // Steps over the whole stored list even if the loop stopped early at 255, because the tables
    // behind it are placed by the full count.
    at += orderCount;
    // The instrument offsets take 4 bytes each: with 10 orders and 2 instruments the sample table
    // starts at 192 + 10 + 8 = 210.
    const size_t sampleTable = at + 4 * instrumentCount;
    for (unsigned s = 0; s < sampleCount; ++s) {
        const uint32_t header = r.U32(sampleTable + 4 * s);
        // The 80-byte range check must come first, since memcmp reads the bytes directly, without
        // the reader's checks.
        if (r.Has(header, 80) && std::memcmp(&r.bytes[header], "IMPS", 4) == 0 &&
            (r.U8(header + 18) & 1) && r.U32(header + 48) > 0 &&
            r.Has(r.U32(header + 72), r.U32(header + 48)))
            ++info.samplesWithData;
    }
    const size_t patternTable = sampleTable + 4 * sampleCount;
    for (unsigned p = 0; p < patternCount; ++p) {
        const uint32_t offset = r.U32(patternTable + 4 * p);
        std::vector<Row> rows;
        if (offset == 0) {
            rows.resize(64);  // an empty pattern of 64 rows
        } else {
            const unsigned length = r.U16(offset), count = r.U16(offset + 2);
            if (!r.Has(offset + 8, length))
                return false;
            rows.resize(count);
            size_t pos = offset + 8;
            // A channel's mask carries over from row to row within a pattern and starts again from
            // zero in the next one.
            int lastMask[64] = {};
            unsigned row = 0;
            while (row < count && pos < offset + 8 + length) {
                const int variable = r.U8(pos++);
                if (variable == 0) {
                    ++row;
                    continue;
                }
                // Both 1 and 129 mean channel 0; the high bit only says that a new mask byte
                // follows.
                const int channel = (variable - 1) & 63;
                if (variable & 128)
                    lastMask[channel] = r.U8(pos++);
                const int mask = lastMask[channel];
                if (mask & 1) {
                    const int note = r.U8(pos++);
                    if (note < 120) {
                        ++rows[row].notes;
                        rows[row].channels.insert(channel);
                    }
                }
                // Unused columns must still be stepped over, or the next byte would be taken for
                // the wrong field.
                if (mask & 2) ++pos;
                if (mask & 4) ++pos;
                if (mask & 8) {
                    const int command = r.U8(pos), value = r.U8(pos + 1);
                    pos += 2;
                    Command c;
                    // Speed 0 and tempos under 32 are dropped, so the playback loop never divides
                    // by zero.
                    if (command == 1 && value > 0) c = {Command::Speed, value};        // Axx
                    else if (command == 20 && value >= 32) c = {Command::Tempo, value}; // Txx
                    else if (command == 3) c = {Command::Break, value};                 // Cxx
                    else if (command == 2) c = {Command::Jump, value};                  // Bxx
                    if (c.kind != Command::None)
                        rows[row].commands.push_back(c);
                }
            }
        }
        // Empty patterns are stored too, because orders refer to patterns by index.
        song.patterns.push_back(std::move(rows));
    }
    return true;
}

bool ReadXm(const Reader& r, Song& song, ModuleInfo& info)
{
    const size_t headerSize = r.U32(60);
    const unsigned songLength = r.U16(64), channels = r.U16(68);
    const unsigned patternCount = r.U16(70), instrumentCount = r.U16(72);
    song.speed = static_cast<int>(r.U16(76));
    song.tempo = static_cast<int>(r.U16(78));
    info.instruments = static_cast<int>(instrumentCount);
    for (unsigned i = 0; i < songLength && i < 256; ++i)
        song.orders.push_back(r.U8(80 + i));
    // The header size is counted from offset 60, not from the start of the file.
    size_t at = 60 + headerSize;
    for (unsigned p = 0; p < patternCount; ++p) {
        const uint32_t headerLength = r.U32(at);
        const unsigned count = r.U16(at + 5), size = r.U16(at + 7);
        size_t pos = at + headerLength;
        if (!r.Has(pos, size))
            return false;
        std::vector<Row> rows(count);
        for (unsigned row = 0; row < count; ++row) {
            for (unsigned ch = 0; ch < channels; ++ch) {
                int note = 0, effect = 0, param = 0;
                const int first = r.U8(pos++);
                // With the high bit set, the low five bits tell which columns follow: 0x98 brings
                // only effect and parameter. Otherwise this byte is the note itself and four more
                // bytes follow.
                if (first & 0x80) {
                    if (first & 1) note = r.U8(pos++);
                    if (first & 2) ++pos;
                    if (first & 4) ++pos;
                    if (first & 8) effect = r.U8(pos++);
                    if (first & 16) param = r.U8(pos++);
                } else {
                    note = first;
                    pos += 2;
                    effect = r.U8(pos++);
                    param = r.U8(pos++);
                }
                if (note >= 1 && note <= 96) {
                    ++rows[row].notes;
                    rows[row].channels.insert(static_cast<int>(ch));
                }
                Command c;
                if (effect == 0xF && param > 0) c = {param < 32 ? Command::Speed : Command::Tempo, param};
                else if (effect == 0xD) c = {Command::Break, (param >> 4) * 10 + (param & 15)};
                else if (effect == 0xB) c = {Command::Jump, param};
                if (c.kind != Command::None)
                    rows[row].commands.push_back(c);
            }
        }
        song.patterns.push_back(std::move(rows));
        at = pos;
    }
    // Instruments follow; count the samples that carry data.
    for (unsigned i = 0; i < instrumentCount && r.Has(at, 29); ++i) {
        const uint32_t size = r.U32(at);
        const unsigned samples = r.U16(at + 27);
        size_t sampleHeaders = at + size;
        uint32_t dataBytes = 0;
        for (unsigned s = 0; s < samples; ++s) {
            const uint32_t length = r.U32(sampleHeaders + 40 * s);
            if (length > 0)
                ++info.samplesWithData;
            dataBytes += length;
        }
        // All sample headers come before all sample data. An instrument of size 263 with samples
        // of 1000 and 500 bytes takes 263 + 80 + 1500 = 1843 bytes.
        at = sampleHeaders + 40 * samples + dataBytes;
    }
    return r.Has(0, at);
}

}  // namespace

// On failure, ok stays false and error gives the reason; fields filled before that point keep
// their values.
ModuleInfo ReadModuleInfo(const std::vector<uint8_t>& bytes)
{
    ModuleInfo info;
    Reader r(bytes);
    Song song;
    if (r.Has(0, 192) && std::memcmp(bytes.data(), "IMPM", 4) == 0) {
        info.format = "it";
        if (!ReadIt(r, song, info)) {
            info.error = "a pattern runs past the end of the file";
            return info;
        }
    } else if (r.Has(0, 336) && std::memcmp(bytes.data(), "Extended Module: ", 17) == 0) {
        info.format = "xm";
        if (!ReadXm(r, song, info)) {
            info.error = "the file ends inside its patterns or samples";
            return info;
        }
    } else {
        info.error = "neither an .it nor an .xm module";
        return info;
    }
    // Guards the division below; later commands keep speed above 0 and tempo at 32 or more.
    if (song.orders.empty() || song.speed <= 0 || song.tempo < 32) {
        info.error = "no order list, or no speed and tempo";
        return info;
    }
    // Play the order list once, the way a tracker does.
    std::set<std::pair<size_t, int>> visited;
    std::set<int> channels;
    int speed = song.speed, tempo = song.tempo;
    size_t order = 0;
    int row = 0;
    while (order < song.orders.size()) {
        const int pattern = song.orders[order];
        if (pattern < 0 || pattern >= static_cast<int>(song.patterns.size())) {
            info.error = "the order list names a missing pattern";
            return info;
        }
        const std::vector<Row>& rows = song.patterns[static_cast<size_t>(pattern)];
        // Reached at a pattern's normal end, and also when a break names a row the pattern doesn't
        // have.
        if (row >= static_cast<int>(rows.size())) {
            ++order;
            row = 0;
            continue;
        }
        // Keyed by order position, not pattern number, so a pattern listed twice is no loop.
        // Stopping here counts each row once and ensures the walk ends.
        if (!visited.insert({order, row}).second) {
            info.loopsInside = true;
            break;
        }
        const Row& current = rows[static_cast<size_t>(row)];
        info.notes += current.notes;
        channels.insert(current.channels.begin(), current.channels.end());
        size_t nextOrder = order;
        int nextRow = row + 1;
        // Commands apply in stored order, so the last break or jump in a row wins. A jump beyond
        // the order list ends the walk.
        for (const Command& c : current.commands) {
            if (c.kind == Command::Speed) speed = c.value;
            if (c.kind == Command::Tempo) tempo = c.value;
            if (c.kind == Command::Break) { nextOrder = order + 1; nextRow = c.value; }
            if (c.kind == Command::Jump) { nextOrder = static_cast<size_t>(c.value); nextRow = 0; }
        }
        // Added after the commands, so a speed or tempo change counts for its own row. Speed 6 at
        // tempo 125 gives 6 * 2.5 / 125 = 0.12 s a row, or 7.68 s for 64 rows.
        info.seconds += speed * 2.5 / tempo;
        order = nextOrder;
        row = nextRow;
    }
    info.channels = static_cast<int>(channels.size());
    info.ok = true;
    return info;
}

// A file that can't be opened gives an empty vector, which ReadModuleInfo then reports as neither
// format.
std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace audiotest
