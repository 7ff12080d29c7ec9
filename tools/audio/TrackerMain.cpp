// SPDX-License-Identifier: GPL-3.0-or-later
// calbra-tracker SCORE OUTPUT INSTRUMENT_FOLDER [--info]
// Compiles a score (see Score.h) into an Impulse Tracker or FastTracker 2
// module, whichever the score's format names; the output's extension must agree.
#include "Module.h"
#include "Score.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>

// Compiles the score, checks the output name against the resulting format, builds the whole module
// in memory and then writes it. The output is opened only after those steps succeed, so a faulty
// score or a wrong extension does not truncate an existing file here. The exit status is 2 for
// wrong usage, 1 for a reported failure and 0 otherwise.
int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5 || (argc == 5 && std::strcmp(argv[4], "--info") != 0)) {
        std::fprintf(stderr, "usage: calbra-tracker SCORE OUTPUT INSTRUMENT_FOLDER [--info]\n");
        return 2;
    }
    const std::string output = argv[2];
    try {
        const audio::ScoreResult result = audio::CompileScore(argv[1], argv[3]);
        const std::string extension = "." + result.format;
        // The length test comes first because the unsigned subtraction would wrap for a name
        // shorter than the extension. For "x.it" the comparison starts at 4 - 3 = 1.
        if (output.size() < extension.size() ||
            output.compare(output.size() - extension.size(), extension.size(), extension) != 0) {
            std::fprintf(stderr, "%s: the score is written as %s\n", output.c_str(), extension.c_str());
            return 1;
        }
        const std::vector<uint8_t> bytes =
            result.format == "it" ? audio::WriteIt(result.song) : audio::WriteXm(result.song);
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "%s: cannot be written\n", output.c_str());
            return 1;
        }
        // A fifth argument can only be --info here, as the first check turned away anything else.
        if (argc == 5)
            std::printf("%s: %.1f s, %zu channels, %zu patterns, %zu instruments, %zu bytes\n",
                        output.c_str(), audio::SongSeconds(result.song),
                        static_cast<size_t>(result.song.channels), result.song.patterns.size(),
                        result.song.instruments.size(), bytes.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
