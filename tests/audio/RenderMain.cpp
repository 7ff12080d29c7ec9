// SPDX-License-Identifier: GPL-3.0-or-later
// audio_render: plays a module or a WAV file through SDL2_mixer exactly as
// the game does and writes what the mixer heard to a stereo 16-bit WAV file,
// for listening and for measuring with other tools.
//
//   audio_render INPUT OUTPUT.wav [SECONDS]
//
// A module plays, looping, for SECONDS (default 200); a WAV file plays once.
#include "MixerCapture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace audiotest;

namespace {

void Put32(std::ofstream& out, uint32_t v)
{
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.write(b, 4);
}

void Put16(std::ofstream& out, uint16_t v)
{
    const char b[2] = {char(v), char(v >> 8)};
    out.write(b, 2);
}

bool WriteWav(const std::string& path, const std::vector<int16_t>& stereo)
{
    std::ofstream out(path, std::ios::binary);
    const uint32_t bytes = static_cast<uint32_t>(stereo.size() * 2);
    out.write("RIFF", 4);
    Put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 2);
    Put32(out, kRate);
    Put32(out, kRate * 4);
    Put16(out, 4);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, bytes);
    for (int16_t s : stereo)
        Put16(out, static_cast<uint16_t>(s));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: audio_render INPUT OUTPUT.wav [SECONDS]\n");
        return 2;
    }
    const std::string input = argv[1];
    const double seconds = argc > 3 ? std::atof(argv[3]) : 200.0;
    MixerCapture mixer;
    if (!mixer.IsOpen()) {
        std::fprintf(stderr, "audio_render: no mixer: %s\n", Mix_GetError());
        return 1;
    }
    std::vector<int16_t> heard;
    if (input.size() > 4 && input.compare(input.size() - 4, 4, ".wav") == 0) {
        Mix_Chunk* chunk = Mix_LoadWAV(input.c_str());
        if (!chunk) {
            std::fprintf(stderr, "audio_render: %s: %s\n", input.c_str(), Mix_GetError());
            return 1;
        }
        heard = mixer.PlayChunk(chunk);
        Mix_FreeChunk(chunk);
    } else {
        Mix_Music* music = Mix_LoadMUS(input.c_str());
        if (!music) {
            std::fprintf(stderr, "audio_render: %s: %s\n", input.c_str(), Mix_GetError());
            return 1;
        }
        heard = mixer.PlayMusic(music, seconds);
        Mix_FreeMusic(music);
    }
    if (!WriteWav(argv[2], heard)) {
        std::fprintf(stderr, "audio_render: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
