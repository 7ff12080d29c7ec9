// SPDX-License-Identifier: GPL-3.0-or-later
// calbra-levels: makes a level-set file (.niv) from a design text.
//
//   calbra-levels DESIGNS.txt SET.niv
//   calbra-levels --fresh BAND SET.niv
//
// The second form makes the first level of a fresh set (band 0 easiest to
// 3 hardest), as the game makes the later ones (FreshLevels.h).
//
// Every level must be fit for play (one ball, one crate, at least one
// flame); otherwise nothing is written and the exit status is 1. The output
// is written beside its final name first, so a failed run never leaves a
// half-written set.
#include "FreshLevels.h"
#include "LevelText.h"
#include "Solver.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Writes the set beside its final name first, so a failed run never leaves
// a half-written set.
int WriteSet(const std::string& output, const std::string& bytes)
{
    const std::string temporary = output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "%s: cannot write\n", temporary.c_str());
            std::remove(temporary.c_str());
            return 2;
        }
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot write\n", output.c_str());
        std::remove(temporary.c_str());
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--fresh") {
        const std::string band = argv[2];
        if (band.size() != 1 || band[0] < '0' || band[0] >= '0' + kDifficultyBands) {
            std::fprintf(stderr, "calbra-levels: --fresh takes a band from 0 to %d\n", kDifficultyBands - 1);
            return 2;
        }
        const std::string record = MakeFreshLevel(band[0] - '0', "");
        if (record.empty()) {
            std::fputs("calbra-levels: no fresh level found\n", stderr);
            return 1;
        }
        return WriteSet(argv[3], record);
    }
    if (argc != 3) {
        std::fputs("Usage: calbra-levels DESIGNS.txt SET.niv\n       calbra-levels --fresh BAND SET.niv\n", stderr);
        return 2;
    }
    const std::string input = argv[1], output = argv[2];
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read\n", input.c_str());
        return 2;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    cDesignFile designs = ParseDesigns(text);
    bool fit = designs.errors.empty();
    for (const std::string& error : designs.errors) std::fprintf(stderr, "%s: %s\n", input.c_str(), error.c_str());
    for (const cLevelDesign& level : designs.levels) {
        std::string problem = UnfitReason(level.record.data());
        if (!problem.empty()) {
            std::fprintf(stderr, "%s: line %d: level \"%s\" is not fit for play: %s\n", input.c_str(), level.line,
                         level.title.c_str(), problem.c_str());
            fit = false;
        }
    }
    if (fit && designs.levels.empty()) {
        std::fprintf(stderr, "%s: no level\n", input.c_str());
        fit = false;
    }
    if (!fit) return 1;

    std::string bytes;
    for (const cLevelDesign& level : designs.levels) bytes += level.record;
    return WriteSet(output, bytes);
}
