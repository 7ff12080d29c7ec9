// SPDX-License-Identifier: GPL-3.0-or-later
// Reads what a player needs from an Impulse Tracker (.it) or FastTracker 2
// (.xm) module: the order list, the patterns' rows and their speed, tempo,
// break and jump commands, and from them how long one pass of the song
// plays before it starts again. Written from the formats' descriptions,
// independently of our module writer, so it checks the writer's output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

struct ModuleInfo {
    bool ok = false;
    std::string error;
    std::string format;      // "it" or "xm"
    int channels = 0;        // channels that carry notes
    int instruments = 0;
    int samplesWithData = 0;
    int notes = 0;           // notes played in one pass
    double seconds = 0.0;    // one pass through the song
    bool loopsInside = false;  // a jump back inside the song: it would never end
};

ModuleInfo ReadModuleInfo(const std::vector<uint8_t>& bytes);

std::vector<uint8_t> ReadFileBytes(const std::string& path);

}  // namespace audiotest
