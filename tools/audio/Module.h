// SPDX-License-Identifier: GPL-3.0-or-later
// A tracker song in memory, and its writers for the two file formats the game
// plays: Impulse Tracker (".it", format 2.14, instrument mode, uncompressed
// 16-bit samples) and FastTracker 2 (".xm", version 1.04, linear frequencies).
#pragma once

#include "Instrument.h"

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

enum class CellEffect { None, Retrigger, NoteDelay, Tempo, Speed, Pan };

struct Cell {
    static constexpr int kEmpty = -1;
    static constexpr int kNoteOff = -2;
    int note = kEmpty;     // MIDI note number (60 = middle C), or kNoteOff
    int instrument = 0;    // 1-based, 0 = none
    int volume = -1;       // 0..64, -1 = none
    CellEffect effect = CellEffect::None;
    int param = 0;         // ticks for Retrigger and NoteDelay, value for Tempo and Speed,
                           // 0 (left) to 255 (right) for Pan
};

struct Pattern {
    int rows = 64;
    std::vector<Cell> cells;  // rows x channels, row by row
};

struct Song {
    std::string title;
    int channels = 8;
    int speed = 6;          // ticks per row
    int tempo = 125;        // beats per minute in the tracker sense: 2.5 / tempo s per tick
    int globalVolume = 128; // 0..128
    int mixVolume = 48;     // 0..128, the ".it" mixing volume
    std::vector<int> orders;
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;
};

std::vector<uint8_t> WriteIt(const Song& song);
std::vector<uint8_t> WriteXm(const Song& song);

// The playing time of one pass through the order list, in seconds.
double SongSeconds(const Song& song);

}  // namespace audio
