// calbra-levels: makes a level-set file (.niv) from a design text.
//
//   calbra-levels DESIGNS.txt SET.niv
//
// Every level must be fit for play (one ball, one crate, at least one
// flame); otherwise nothing is written and the exit status is 1. The output
// is written beside its final name first, so a failed run never leaves a
// half-written set.
#include "LevelText.h"
#include "Solver.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("Usage: calbra-levels DESIGNS.txt SET.niv\n", stderr);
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

    const std::string temporary = output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const cLevelDesign& level : designs.levels) out.write(level.record.data(), level.record.size());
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
