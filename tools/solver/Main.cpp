// SPDX-License-Identifier: GPL-3.0-or-later
// calbra-solve: tells for each level of one or more level-set files whether
// it can be solved, with a shortest solution and its length.
#include "Clock.h"
#include "Files.h"
#include "Level.h"
#include "SetFile.h"
#include "Solver.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Solves the levels of each set file named on the command line and prints a result for each level
// or one line per set. ParseArguments fills cOptions, then main loads each file with ReadSet and
// hands its bytes to SolveSet, which steps through them in records of kBoardSize. Outcomes travel
// back as a problem text from ReadSet and a boolean from SolveSet, and main folds them into the
// exit status. A bad file or an unsolved level does not stop the files after it.
const char kUsage[] =
    "Usage: calbra-solve [options] SET.niv...\n"
    "Tells for each level of the level sets whether it can be solved and gives a\n"
    "shortest solution: the keys to press, \"left\", \"up\", \"right\", \"down\" (the\n"
    "arrows: up is towards the far edge of the board) and \"switch\" (Enter or\n"
    "Space). Its length counts every key: pushes plus switches.\n"
    "\n"
    "Options:\n"
    "  -l, --level N       solve only level N (counting from 0)\n"
    "  -p, --pushes        fewest pushes instead: switches cost nothing\n"
    "  -m, --max-states N  give up on a level beyond N positions (default 4000000)\n"
    "  -s, --summary       one line per set: the lengths of its levels in order\n"
    "  -f, --figures       after each level a line \"    figures: ...\": its shortest\n"
    "                      length in key presses, the fewest slides (pushes) when\n"
    "                      switches cost nothing, the switches of the shortest\n"
    "                      solution, its flames, the positions reachable from the\n"
    "                      start and how many of them are dead (the level can no\n"
    "                      longer be solved from them), how many shortest\n"
    "                      solutions there are, and whether every shortest solution\n"
    "                      moves the crate, every solution needs it, and every\n"
    "                      shortest solution puts the flames out in one order;\n"
    "                      last \"difficulty D.D\", how hard the level is for a\n"
    "                      person (below)\n"
    "  -h, --help          this text\n"
    "\n"
    "The difficulty, one decimal, rises with what makes a level hard: 0.35 log10 E\n"
    "+ 0.15 slides + 0.20 switches + 1.0 dead share - 0.25 log10 shortest\n"
    "solutions, where E is the key presses a random player (any of the five keys,\n"
    "each as likely, a restart after 200 presses) needs on average, computed\n"
    "exactly. The teaching levels lie under 3, the hardest near 10.\n"
    "\n"
    "Exit status: 0 when every level solved has a solution, 1 when a level has\n"
    "none, is not fit for play or was given up, or a set holds no level, 2 on a\n"
    "usage or file error (a folder, a file larger than a set can be, a number that\n"
    "does not fit).\n";

// More positions than this would not fit in memory: refused.
constexpr long long kMaxStatesLimit = 1'000'000'000;

// Level -1 stands for all levels. The solve member goes unchanged to both SolveLevel and
// AnalyseLevel, so the two work under the same limits.
struct cOptions {
    int level = -1;
    bool summary = false;
    bool figures = false;
    cSolveOptions solve;
    std::vector<std::string> files;
};

// A whole number from 0 to maximum, digits only.
bool ParseNumber(const char* text, long long maximum, long long& value)
{
    // strtoll by itself would skip leading spaces and take a sign; this check refuses " 5", "+5"
    // and "-5".
    if (*text < '0' || *text > '9') return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so a value left from an earlier call
    // would look like a failure.
    errno = 0;
    value = std::strtoll(text, &end, 10);
    // The end must be reached: "12x" stops at the x and is refused. The value has been stored even
    // when the result is false, so callers must look at the result first.
    return *end == '\0' && errno == 0 && value <= maximum;
}

// False (with a message) on a usage error.
bool ParseArguments(int argc, char** argv, cOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Reads the argument after the current option. It captures i by reference and steps over
        // that argument only on success, so the main loop does not take the number for a file
        // name.
        auto number = [&](long long& value, long long maximum) {
            if (i + 1 >= argc || !ParseNumber(argv[i + 1], maximum, value)) {
                std::fprintf(stderr, "calbra-solve: %s needs a whole number from 0 to %lld\n", arg.c_str(), maximum);
                return false;
            }
            ++i;
            return true;
        };
        long long value = 0;
        if (arg == "-l" || arg == "--level") {
            // Levels count from 0, so the highest number is one less than the most levels a set
            // can hold.
            if (!number(value, kMaxSetLevels - 1)) return false;
            options.level = static_cast<int>(value);
        } else if (arg == "-m" || arg == "--max-states") {
            if (!number(value, kMaxStatesLimit) || value == 0) return false;
            options.solve.maxStates = static_cast<std::size_t>(value);
        } else if (arg == "-p" || arg == "--pushes") {
            options.solve.freeSwitches = true;
        } else if (arg == "-s" || arg == "--summary") {
            options.summary = true;
        } else if (arg == "-f" || arg == "--figures") {
            options.figures = true;
        } else if (arg == "-h" || arg == "--help") {
            // Help takes effect as soon as it is reached: the arguments after it are not looked
            // at, and no file needs to be given.
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (arg == "--") {
            // Everything after "--" is a file name, even if it starts with a dash. The inner loop
            // uses up the arguments, so the outer one ends too.
            for (++i; i < argc; ++i) options.files.push_back(argv[i]);
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "calbra-solve: unknown option %s\n", arg.c_str());
            return false;
        } else {
            options.files.push_back(arg);
        }
    }
    if (options.files.empty()) {
        std::fputs("calbra-solve: no level set given\n", stderr);
        return false;
    }
    return true;
}

// Only a count of 1 takes the singular: "1 level", but "0 levels" and "2 levels".
std::string Plural(int count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Solves the levels of one set; false when one of them has no solution.
bool SolveSet(const std::string& path, const std::vector<char>& bytes, const cOptions& options)
{
    const int count = cLevel::CountLevels(static_cast<long long>(bytes.size()));
    std::printf("%s: %s\n", path.c_str(), Plural(count, "level", "levels").c_str());
    // Leftover bytes are only reported; the whole levels before them are still solved, and the
    // result does not change.
    if (bytes.size() % kBoardSize != 0)
        std::printf("  %zu bytes after the last whole level are not a level\n", bytes.size() % kBoardSize);
    if (count == 0) return false;
    // With -1 this never holds. In a set of 5 levels the last is 4, so asking for 5 ends here and
    // counts as a failure.
    if (options.level >= count) {
        std::printf("  no level %d\n", options.level);
        return false;
    }
    bool allSolved = true;
    std::string lengths;
    for (int index = 0; index < count; ++index) {
        if (options.level >= 0 && index != options.level) continue;
        // Points into bytes without copying, so bytes must not be resized while the loop runs.
        const char* record = bytes.data() + static_cast<std::size_t>(index) * kBoardSize;
        std::uint32_t begin = timeGetTime();
        cSolution solution = SolveLevel(record, options.solve);
        // Unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFFF0 to
        // 0x10 gives 32.
        std::uint32_t milliseconds = timeGetTime() - begin;
        // The dash stays for a level without a solution, so the summary keeps its positions: "12 -
        // 7" means that the middle level has none.
        std::string length = "-";
        std::string line;
        switch (solution.status) {
        case eSolveStatus::Solved:
            // The summary number follows what was minimised: pushes when switches are free,
            // otherwise all key presses. The label printed after the loop makes the same choice.
            length = std::to_string(options.solve.freeSwitches ? solution.Pushes() : solution.Length());
            line = Plural(solution.Length(), "move", "moves") + " (" +
                   Plural(solution.Pushes(), "push", "pushes") + ", " +
                   Plural(solution.Switches(), "switch", "switches") + "), " +
                   std::to_string(solution.states) + " states, " + std::to_string(milliseconds) +
                   " ms: " + FormatActions(solution.actions);
            break;
        case eSolveStatus::Unsolvable:
            allSolved = false;
            line = "no solution (" + std::to_string(solution.states) + " states searched)";
            break;
        case eSolveStatus::Unfit:
            allSolved = false;
            line = "not fit for play: " + solution.problem;
            break;
        // Both outcomes share one message and count as not solved, since no answer was reached
        // either way.
        case eSolveStatus::TooLarge:
        case eSolveStatus::Cancelled: // no stop is ever requested here
            allSolved = false;
            line = "given up after " + std::to_string(solution.states) + " states";
            break;
        }
        lengths += (lengths.empty() ? "" : " ") + length;
        if (!options.summary) std::printf("  level %d: %s\n", index, line.c_str());
        // The analysis is a separate call on the same record, outside the time measured above. It
        // also runs for levels without a solution, but not at all in summary mode.
        if (options.figures && !options.summary)
            std::printf("    figures: %s\n", FormatFigures(AnalyseLevel(record, options.solve)).c_str());
    }
    if (options.summary)
        std::printf("  %s: %s\n", options.solve.freeSwitches ? "pushes" : "moves", lengths.c_str());
    return allSolved;
}

// Reads a set file whole, at most as much as a set can hold; the reason
// when it cannot (a folder, a file too large or endless, unreadable).
std::string ReadSet(const std::string& path, std::vector<char>& bytes)
{
    std::string text;
    // The limit is the size of a full set, so an endless or huge file is given up instead of being
    // read to its end.
    std::string problem = ReadFileUpTo(path, kMaxSetLevels * kBoardSize, text);
    // These comparisons depend on the exact wording ReadFileUpTo returns. If that wording changes,
    // the longer explanations here silently stop appearing; other problems pass through as they
    // are.
    if (problem == "is a folder") return "is a folder, not a level set";
    if (problem == "too large")
        return "too large for a level set (at most " + std::to_string(kMaxSetLevels) + " levels of " +
               std::to_string(kBoardSize) + " bytes)";
    if (!problem.empty()) return problem;
    // Reached only when the read succeeded, so bytes stays untouched whenever a problem is
    // returned.
    bytes.assign(text.begin(), text.end());
    return "";
}

} // namespace

int main(int argc, char** argv)
{
    cOptions options;
    // A usage error ends the run before any file is opened.
    if (!ParseArguments(argc, argv, options)) {
        std::fputs("Try calbra-solve --help\n", stderr);
        return 2;
    }
    bool allSolved = true;
    bool fileError = false;
    for (const std::string& path : options.files) {
        std::vector<char> bytes;
        std::string problem = ReadSet(path, bytes);
        if (!problem.empty()) {
            std::fprintf(stderr, "calbra-solve: %s: %s\n", path.c_str(), problem.c_str());
            fileError = true;
            // Goes on to the next file, so one unreadable set does not hide the results of the
            // others.
            continue;
        }
        // SolveSet runs for each readable file whatever came before; allSolved only ever goes from
        // true to false.
        if (!SolveSet(path, bytes, options)) allSolved = false;
    }
    // A file error outranks an unsolved level: with one unreadable set and one unsolvable level
    // the status is 2, not 1.
    if (fileError) return 2;
    return allSolved ? 0 : 1;
}
