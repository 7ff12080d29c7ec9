// SPDX-License-Identifier: GPL-3.0-or-later
// Plays sounds and music through SDL2_mixer, exactly as the game does, and
// keeps what the mixer sends to the device so a test can measure it. It runs
// SDL's disk driver writing to /dev/null without pausing: the mixer runs as
// fast as it can, without a sound card, and a minute of music takes a
// fraction of a second.
#pragma once

#include <SDL2/SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace audiotest {

constexpr int kRate = 44100;

// Loudness of interleaved stereo 16-bit samples.
struct Levels {
    double rmsDb = -200.0;   // dBFS
    double peak = 0.0;       // 0..1
    size_t clipped = 0;      // samples at full scale
};
Levels Measure(const std::vector<int16_t>& samples, size_t firstFrame = 0, size_t frameCount = SIZE_MAX);

class MixerCapture {
public:
    MixerCapture();   // opens the device the way the game does: 44.1 kHz, 16-bit, stereo
    ~MixerCapture();
    bool IsOpen() const { return open; }

    // Plays the chunk once to its end; returns what was heard.
    std::vector<int16_t> PlayChunk(Mix_Chunk* chunk);
    // Plays the music, looping, for the given time, optionally from a
    // position in seconds; returns what was heard.
    std::vector<int16_t> PlayMusic(Mix_Music* music, double seconds, double from = -1.0);

private:
    static void PostMix(void* self, Uint8* stream, int length);
    std::vector<int16_t> Take();

    bool open = false;
    std::atomic<bool> recording{false};
    std::mutex lock;
    std::vector<int16_t> heard;
};

}  // namespace audiotest
