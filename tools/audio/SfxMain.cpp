// SPDX-License-Identifier: GPL-3.0-or-later
// calbra-sfx RECIPE OUTPUT.wav
// Renders a sound recipe (see Sound.h) into a mono 16-bit WAV file.
#include "Dsp.h"
#include "Sound.h"

#include <cstdio>
#include <exception>
#include <fstream>

// Reads a recipe, renders it and encodes the WAV in memory before opening the output, then exits
// with 0 on success, 1 when an exception or the output stream reports failure, and 2 on a wrong
// argument count.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: calbra-sfx RECIPE OUTPUT.wav\n");
        return 2;
    }
    try {
        const audio::SoundRecipe recipe = audio::ReadSoundRecipe(argv[1]);
        const std::vector<uint8_t> wav =
            audio::WavFile(audio::ToPcm16(audio::RenderSound(recipe)), recipe.rate);
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        // A failed open also lands here, because it leaves the stream's fail bit set.
        if (!out) {
            std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
