// SPDX-License-Identifier: GPL-3.0-or-later
#include "Module.h"

#include "Dsp.h"
#include "Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audio {

namespace {

// Serializes a Song into the bytes of an .it or .xm module and works out how long the song plays.
// Both writers append little-endian fields to a Bytes buffer in the strict order of the format, so
// a field added, dropped or moved shifts all that follows. WriteIt reserves its offset table and
// patches it once the positions are known, while WriteXm puts each instrument's samples right
// behind its header and needs no offsets. The helpers convert seconds, cents and levels into
// tracker units using the song's starting tempo.
class Bytes {
public:
    std::vector<uint8_t> data;
    void U8(int v) { data.push_back(static_cast<uint8_t>(v & 0xFF)); }
    void U16(unsigned v) { U8(v & 0xFF); U8((v >> 8) & 0xFF); }
    void U32(uint32_t v) { U16(v & 0xFFFF); U16(v >> 16); }
    void Text(const std::string& text, size_t size)
    {
        for (size_t i = 0; i < size; ++i)
            U8(i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
    }
    void Zeros(size_t count) { data.insert(data.end(), count, 0); }
    size_t Size() const { return data.size(); }
    // Overwrites four bytes that are already there, in the same order as U32; it never grows the
    // buffer.
    void Patch32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            data[at + i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
    }
    void Patch16(size_t at, unsigned v)
    {
        data[at] = static_cast<uint8_t>(v & 0xFF);
        data[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    }
};

const double kMiddleC = NoteFrequency(60);

// Rounds before limiting, so 63.6 becomes 64 and not 63.
int Clamp(double v, int lo, int hi) { return std::clamp(static_cast<int>(std::lround(v)), lo, hi); }

std::vector<int16_t> Pcm(const Instrument& inst) { return ToPcm16(inst.data); }

// Envelope points in ticks; the tick is 2.5 / tempo seconds.
std::vector<std::pair<int, int>> EnvelopeTicks(const Instrument& inst, int tempo)
{
    std::vector<std::pair<int, int>> points;
    // At tempo 125 this is 50 ticks a second.
    const double ticksPerSecond = tempo * 0.4;
    for (const EnvelopePoint& p : inst.envelope) {
        int tick = Clamp(p.time * ticksPerSecond, 0, 65535);
        // Points close together can round to the same tick, so the later one is moved on: at 50
        // ticks a second, 0.1 s and 0.105 s both give 5, and the second becomes 6.
        if (!points.empty() && tick <= points.back().first)
            tick = points.back().first + 1;
        points.push_back({tick, Clamp(p.level * 64.0, 0, 64)});
    }
    return points;
}

// Auto-vibrato in the trackers' units: the position advances by 'rate' of
// 256 steps per tick; the depth is in 1/64 semitone steps (about 1.56 cents).
struct AutoVibrato {
    int rate = 0, depth = 0, sweep = 0;
};
// All zeros, meaning no vibrato, unless both rate and depth are set. Otherwise neither may round
// down to 0, which would silence a slow or shallow vibrato. The caller gives the deepest value its
// format takes.
AutoVibrato Vibrato(const Instrument& inst, int tempo, int maxDepth)
{
    AutoVibrato v;
    if (inst.vibratoRate <= 0 || inst.vibratoCents <= 0)
        return v;
    const double ticksPerSecond = tempo * 0.4;
    // 5 Hz at tempo 125 is 5 * 256 / 50 = 25.6, stored as 26.
    v.rate = Clamp(inst.vibratoRate * 256.0 / ticksPerSecond, 1, 63);
    v.depth = Clamp(inst.vibratoCents / (100.0 / 64.0), 1, maxDepth);
    v.sweep = inst.vibratoSweep > 0 ? Clamp(inst.vibratoSweep * ticksPerSecond, 1, 255) : 0;
    return v;
}

}  // namespace

double SongSeconds(const Song& song)
{
    // Speed and tempo carry over from row to row and from pattern to pattern until a cell changes
    // them.
    int speed = song.speed, tempo = song.tempo;
    double seconds = 0.0;
    for (int order : song.orders) {
        // at() throws for an order that names no pattern, where plain indexing would read past the
        // end.
        const Pattern& pattern = song.patterns.at(static_cast<size_t>(order));
        for (int row = 0; row < pattern.rows; ++row) {
            for (int ch = 0; ch < song.channels; ++ch) {
                const Cell& cell = pattern.cells[static_cast<size_t>(row * song.channels + ch)];
                if (cell.effect == CellEffect::Speed) speed = cell.param;
                if (cell.effect == CellEffect::Tempo) tempo = cell.param;
            }
            // Added after the whole row is scanned, so a change in any channel counts for its own
            // row. Speed 6 at tempo 125 gives 0.12 s a row, or 7.68 s for 64 rows.
            seconds += speed * 2.5 / tempo;
        }
    }
    return seconds;
}

// ---------------------------------------------------------------- Impulse Tracker

std::vector<uint8_t> WriteIt(const Song& song)
{
    if (song.channels > 64)
        throw SourceError("an .it module has at most 64 channels");
    const size_t ins = song.instruments.size();
    const size_t pats = song.patterns.size();
    Bytes b;
    b.Text("IMPM", 4);
    b.Text(song.title, 26);
    b.U16(0x1004);                          // row highlight: 4 rows a beat, 16 a bar
    // The extra one is the end marker written after the orders.
    b.U16(static_cast<unsigned>(song.orders.size() + 1));
    b.U16(static_cast<unsigned>(ins));
    b.U16(static_cast<unsigned>(ins));      // one sample per instrument
    b.U16(static_cast<unsigned>(pats));
    b.U16(0x0214);                          // written as by version 2.14
    b.U16(0x0214);                          // compatible with 2.14
    b.U16(1 | 4 | 8);                       // stereo, instruments, linear slides
    b.U16(0);
    b.U8(song.globalVolume);
    b.U8(song.mixVolume);
    b.U8(song.speed);
    b.U8(song.tempo);
    b.U8(128);                              // full stereo separation
    b.U8(0);
    b.U16(0);                               // no message
    b.U32(0);
    b.U32(0);
    for (int ch = 0; ch < 64; ++ch)
        b.U8(ch < song.channels ? 32 : 32 + 128);  // centred; unused channels off
    for (int ch = 0; ch < 64; ++ch)
        b.U8(64);
    for (int order : song.orders)
        b.U8(order);
    b.U8(255);                              // end of song
    // The offsets aren't known yet, so room is kept for four bytes per instrument, sample and
    // pattern, filled in at the very end.
    const size_t offsetTable = b.Size();
    b.Zeros(4 * (ins + ins + pats));

    std::vector<uint32_t> instrumentOffsets, sampleOffsets, patternOffsets;
    for (size_t i = 0; i < ins; ++i) {
        const Instrument& inst = song.instruments[i];
        instrumentOffsets.push_back(static_cast<uint32_t>(b.Size()));
        b.Text("IMPI", 4);
        b.Text("", 12);
        b.U8(0);
        b.U8(0);                            // new note cuts the old one
        b.U8(0);
        b.U8(0);
        // Fade-out: the volume drops by fadeout/1024 of full each tick.
        const double ticks = inst.fadeout * song.tempo * 0.4;
        // A fade of 0.3 s at tempo 125 lasts 15 ticks and gives 68. The floor of one tick avoids a
        // division by zero for tiny times, and the lower limit of 1 keeps a very long fade from
        // turning into 0, which means no fade.
        b.U16(inst.fadeout > 0 ? static_cast<unsigned>(Clamp(1024.0 / std::max(ticks, 1.0), 1, 256)) : 0);
        b.U8(0);
        b.U8(60);
        b.U8(128);                          // instrument global volume
        // 32 is the centre: -1 gives 0, and 1 gives 64.
        b.U8(Clamp(32 + inst.pan * 32, 0, 64));  // default panning, used
        b.U8(0);
        b.U8(0);
        b.U16(0x0214);
        b.U8(1);
        b.U8(0);
        b.Text(inst.name, 26);
        b.U8(0);                            // no filter
        b.U8(0);
        b.U8(0);
        b.U8(0);
        b.U16(0);
        // One pair for each of the 120 keys: the note to play, which is the key itself, and the
        // 1-based sample number, which matches the instrument's own.
        for (int note = 0; note < 120; ++note) {
            b.U8(note);
            b.U8(static_cast<int>(i + 1));
        }
        // Volume envelope.
        const auto points = EnvelopeTicks(inst, song.tempo);
        int flags = points.empty() ? 0 : 1;
        if (inst.sustainPoint >= 0)
            flags |= 4;                     // sustain loop on one point
        b.U8(flags);
        b.U8(static_cast<int>(points.size()));
        b.U8(0);
        b.U8(0);
        // Start and end of the sustain loop are the same point, so the level holds there until
        // note-off. Without a sustain point, -1 is written as 0 and the flag above stays clear.
        b.U8(std::max(inst.sustainPoint, 0));
        b.U8(std::max(inst.sustainPoint, 0));
        // All 25 slots are written, three bytes each, because the header has a fixed size and
        // readers find later fields by position.
        for (size_t p = 0; p < 25; ++p) {
            if (p < points.size()) {
                b.U8(points[p].second);
                b.U16(static_cast<unsigned>(points[p].first));
            } else {
                b.Zeros(3);
            }
        }
        b.U8(0);
        // Panning and pitch envelopes: off.
        for (int e = 0; e < 2; ++e) {
            // The same layout as the volume envelope, six bytes of settings and 25 points of
            // three; zero flags switch it off.
            b.Zeros(6 + 75);
            b.U8(0);
        }
        b.Zeros(4);
    }

    // Kept until the end, since the headers need the sample counts now but the sample data is
    // written after the patterns.
    std::vector<std::vector<int16_t>> pcm;
    for (size_t i = 0; i < ins; ++i) {
        const Instrument& inst = song.instruments[i];
        pcm.push_back(Pcm(inst));
        sampleOffsets.push_back(static_cast<uint32_t>(b.Size()));
        b.Text("IMPS", 4);
        b.Text("", 12);
        b.U8(0);
        b.U8(64);                           // sample global volume
        int flags = 1 | 2;                  // has data, 16-bit
        if (inst.loop)
            flags |= 16;
        b.U8(flags);
        b.U8(Clamp(inst.volume * 64.0, 0, 64));
        b.Text(inst.name, 26);
        b.U8(1);                            // signed samples
        b.U8(32);                           // default pan, not used
        b.U32(static_cast<uint32_t>(pcm.back().size()));
        // Counted in samples, with the end one past the last. WriteXm instead gives bytes and a
        // loop length.
        b.U32(static_cast<uint32_t>(inst.loopStart));
        b.U32(static_cast<uint32_t>(inst.loopEnd));
        // C5 speed: the rate at which the sample sounds middle C.
        b.U32(static_cast<uint32_t>(std::lround(inst.rate * kMiddleC / inst.baseFrequency)));
        b.U32(0);
        b.U32(0);
        b.U32(0);                           // data pointer, patched below
        const AutoVibrato v = Vibrato(inst, song.tempo, 64);
        b.U8(v.rate);
        b.U8(v.depth);
        b.U8(v.sweep);
        b.U8(0);                            // sine
    }

    for (const Pattern& pattern : song.patterns) {
        patternOffsets.push_back(static_cast<uint32_t>(b.Size()));
        // Packed on the side first, because the pattern's byte length is written ahead of its
        // data.
        Bytes packed;
        for (int row = 0; row < pattern.rows; ++row) {
            for (int ch = 0; ch < song.channels; ++ch) {
                const Cell& c = pattern.cells[static_cast<size_t>(row * song.channels + ch)];
                // Each bit announces one part of the cell, and the parts must follow in the order
                // note, instrument, volume, effect.
                int mask = 0;
                if (c.note != Cell::kEmpty) mask |= 1;
                if (c.instrument > 0) mask |= 2;
                if (c.volume >= 0) mask |= 4;
                if (c.effect != CellEffect::None) mask |= 8;
                // Empty cells take no bytes at all, as each stored cell names its channel.
                if (mask == 0)
                    continue;
                // Channels count from 1 because a zero byte ends the row. The top bit says that a
                // mask follows: note 60 with instrument 1 in the first channel packs as 129, 3,
                // 60, 1.
                packed.U8((ch + 1) | 128);
                packed.U8(mask);
                if (mask & 1)
                    packed.U8(c.note == Cell::kNoteOff ? 255 : std::clamp(c.note, 0, 119));
                if (mask & 2)
                    packed.U8(c.instrument);
                if (mask & 4)
                    packed.U8(std::clamp(c.volume, 0, 64));
                if (mask & 8) {
                    switch (c.effect) {
                    case CellEffect::Speed: packed.U8(1); packed.U8(c.param); break;          // Axx
                    case CellEffect::Tempo: packed.U8(20); packed.U8(c.param); break;         // Txx
                    // Only four bits are kept here and in the note delay, so tick counts must lie
                    // between 0 and 15.
                    case CellEffect::Retrigger: packed.U8(17); packed.U8(c.param & 15); break; // Q0x
                    case CellEffect::NoteDelay: packed.U8(19); packed.U8(0xD0 | (c.param & 15)); break; // SDx
                    case CellEffect::Pan: packed.U8(24); packed.U8(std::clamp(c.param, 0, 255)); break;  // Xxx
                    case CellEffect::None: break;
                    }
                }
            }
            packed.U8(0);
        }
        b.U16(static_cast<unsigned>(packed.Size()));
        b.U16(static_cast<unsigned>(pattern.rows));
        b.U32(0);
        b.data.insert(b.data.end(), packed.data.begin(), packed.data.end());
    }

    for (size_t i = 0; i < ins; ++i) {
        const uint32_t at = static_cast<uint32_t>(b.Size());
        // The data pointer sits 72 bytes into the sample header. A field added before it there
        // would need this number changed too.
        b.Patch32(sampleOffsets[i] + 72, at);
        for (int16_t s : pcm[i])
            b.U16(static_cast<uint16_t>(s));
    }

    // Filled in the order in which the header gave its counts: instruments, then samples, then
    // patterns.
    size_t at = offsetTable;
    for (uint32_t o : instrumentOffsets) { b.Patch32(at, o); at += 4; }
    for (uint32_t o : sampleOffsets) { b.Patch32(at, o); at += 4; }
    for (uint32_t o : patternOffsets) { b.Patch32(at, o); at += 4; }
    return b.data;
}

// ---------------------------------------------------------------- FastTracker 2

std::vector<uint8_t> WriteXm(const Song& song)
{
    if (song.channels > 32)
        throw SourceError("an .xm module has at most 32 channels");
    // Seven channels become eight. The added one has no cells in the song and is written below as
    // empty.
    const int channels = song.channels + (song.channels % 2);  // an even count
    Bytes b;
    b.Text("Extended Module: ", 17);
    b.Text(song.title, 20);
    b.U8(0x1A);
    b.Text("Calbra tracker", 20);
    b.U16(0x0104);
    // Counts this field itself: 4 bytes, eight 16-bit fields and the 256-byte order table make
    // 276.
    b.U32(276);                             // header size from here
    b.U16(static_cast<unsigned>(song.orders.size()));
    b.U16(0);                               // restart at the first order
    b.U16(static_cast<unsigned>(channels));
    b.U16(static_cast<unsigned>(song.patterns.size()));
    b.U16(static_cast<unsigned>(song.instruments.size()));
    b.U16(1);                               // linear frequency table
    b.U16(static_cast<unsigned>(song.speed));
    b.U16(static_cast<unsigned>(song.tempo));
    // The table is 256 bytes long whatever the song's length; the order count above tells how much
    // of it is used.
    for (size_t i = 0; i < 256; ++i)
        b.U8(i < song.orders.size() ? song.orders[i] : 0);

    for (const Pattern& pattern : song.patterns) {
        Bytes packed;
        for (int row = 0; row < pattern.rows; ++row) {
            for (int ch = 0; ch < channels; ++ch) {
                Cell c;
                if (ch < song.channels)
                    c = pattern.cells[static_cast<size_t>(row * song.channels + ch)];
                int note = 0, effect = 0, param = 0;
                if (c.note == Cell::kNoteOff)
                    note = 97;
                else if (c.note != Cell::kEmpty)
                    note = std::clamp(c.note - 11, 1, 96);  // MIDI 60 is "C-4", note 49
                // Speed and tempo share effect 0xF, and players tell them apart by value: below 32
                // is a speed, 32 and up a tempo. The limits keep each on its own side.
                switch (c.effect) {
                case CellEffect::Speed: effect = 0xF; param = std::min(c.param, 31); break;
                case CellEffect::Tempo: effect = 0xF; param = std::max(c.param, 32); break;
                case CellEffect::Retrigger: effect = 0xE; param = 0x90 | (c.param & 15); break;
                case CellEffect::NoteDelay: effect = 0xE; param = 0xD0 | (c.param & 15); break;
                case CellEffect::Pan: effect = 0x8; param = std::clamp(c.param, 0, 255); break;
                case CellEffect::None: break;
                }
                // Set-volume values start at 0x10, so a volume of 0 becomes 0x10 and stays
                // distinct from 0, an empty volume column.
                const int volume = c.volume >= 0 ? 0x10 + std::clamp(c.volume, 0, 64) : 0;
                // Unlike in WriteIt every cell is written, because the channel follows from
                // position alone; an empty one is the single byte 0x80. A part left out reads as
                // zero, so a parameter of 0 needs no byte.
                int mask = 0x80;
                if (note) mask |= 1;
                if (c.instrument) mask |= 2;
                if (volume) mask |= 4;
                if (effect) mask |= 8;
                if (param) mask |= 16;
                packed.U8(mask);
                if (note) packed.U8(note);
                if (c.instrument) packed.U8(c.instrument);
                if (volume) packed.U8(volume);
                if (effect) packed.U8(effect);
                if (param) packed.U8(param);
            }
        }
        // The header's own size: 4 + 1 + 2 + 2 bytes.
        b.U32(9);
        b.U8(0);
        b.U16(static_cast<unsigned>(pattern.rows));
        b.U16(static_cast<unsigned>(packed.Size()));
        b.data.insert(b.data.end(), packed.data.begin(), packed.data.end());
    }

    for (const Instrument& inst : song.instruments) {
        const std::vector<int16_t> pcm = Pcm(inst);
        // Covers everything up to the sample header, this field included, so a change to the
        // fields between must keep the total at 263.
        b.U32(263);
        b.Text(inst.name, 22);
        b.U8(0);
        b.U16(1);
        b.U32(40);                          // sample header size
        b.Zeros(96);                        // every note plays sample 0
        const auto points = EnvelopeTicks(inst, song.tempo);
        // Twelve slots of four bytes, filled up with zeros. ReadTrackerLine's limit on envelope
        // points keeps the count written below within them.
        for (size_t p = 0; p < 12; ++p) {
            if (p < points.size()) {
                b.U16(static_cast<unsigned>(points[p].first));
                b.U16(static_cast<unsigned>(points[p].second));
            } else {
                b.U32(0);
            }
        }
        b.Zeros(48);                        // panning envelope
        b.U8(static_cast<int>(points.size()));
        b.U8(0);
        b.U8(std::max(inst.sustainPoint, 0));
        b.U8(0);
        b.U8(0);
        b.U8(0);
        b.U8(0);
        b.U8(0);
        // Bit 1 switches the envelope on and bit 2 its sustain point; WriteIt uses 4 for the
        // latter.
        int type = points.empty() ? 0 : 1;
        if (inst.sustainPoint >= 0)
            type |= 2;
        b.U8(type);
        b.U8(0);
        const AutoVibrato v = Vibrato(inst, song.tempo, 15);
        b.U8(0);                            // sine
        // Sweep, depth, rate: the reverse of the order in WriteIt.
        b.U8(v.sweep);
        b.U8(v.depth);
        b.U8(v.rate);
        // Fade-out: twice this is taken from a volume of 65536 each tick
        // after the key is released.
        const double ticks = inst.fadeout * song.tempo * 0.4;
        // A fade of 0.3 s at tempo 125 lasts 15 ticks and gives 2185. The upper limit makes the
        // quickest fade about 8 ticks long.
        b.U16(inst.fadeout > 0 ? static_cast<unsigned>(Clamp(32768.0 / std::max(ticks, 1.0), 1, 0xFFF)) : 0);
        b.Zeros(22);

        // Sample header. Pitch: relative note and fine-tune so that note 49
        // ("C-4", our middle C) sounds middle C; 8363 Hz plays C-4 unchanged.
        const double semitones = 12.0 * std::log2(kMiddleC * inst.rate / (8363.0 * inst.baseFrequency));
        // The pitch is split into whole semitones and 1/128 steps: a sample of middle C at 22050
        // Hz is 16.78 semitones up, stored as 17 and -28.
        const int relative = static_cast<int>(std::lround(semitones));
        const int finetune = std::clamp(static_cast<int>(std::lround((semitones - relative) * 128.0)), -128, 127);
        // Sizes here are in bytes, two per sample: a loop from sample 2205 to 13230 is written as
        // start 4410 and length 22050.
        b.U32(static_cast<uint32_t>(pcm.size() * 2));
        b.U32(static_cast<uint32_t>(inst.loop ? inst.loopStart * 2 : 0));
        b.U32(static_cast<uint32_t>(inst.loop ? (inst.loopEnd - inst.loopStart) * 2 : 0));
        b.U8(Clamp(inst.volume * 64.0, 0, 64));
        b.U8(finetune & 0xFF);
        b.U8((inst.loop ? 1 : 0) | 16);     // forward loop, 16-bit
        // 128 is the centre: -1 gives 1, and 1 gives 255.
        b.U8(Clamp(128 + inst.pan * 127, 0, 255));
        b.U8(relative & 0xFF);
        b.U8(0);
        b.Text(inst.name, 22);
        // Delta-coded sample data.
        int16_t previous = 0;
        for (int16_t s : pcm) {
            // The difference may wrap around 16 bits, and the player's sum wraps back: from -30000
            // to 30000 is 60000, stored as -5536. Each sample starts again from 0.
            b.U16(static_cast<uint16_t>(static_cast<int16_t>(s - previous)));
            previous = s;
        }
    }
    return b.data;
}

}  // namespace audio
