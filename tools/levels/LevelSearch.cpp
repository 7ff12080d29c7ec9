// SPDX-License-Identifier: GPL-3.0-or-later
// calbra-level-search: proposes level designs for the level designer to pick
// from and polish, with the solver as the judge. The search itself is
// cLevelMaker (LevelMaker.h), which the game uses for its fresh levels; this
// program reads its settings and prints the designs in the notation of the
// design files with their figures beside them.
//
// Everything follows from the seed: the same arguments print the same bytes.
#include "Difficulty.h"
#include "Files.h"
#include "Level.h"
#include "LevelMaker.h"
#include "LevelText.h"
#include "SetFile.h"
#include "Solver.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Turns command-line options into settings for one cLevelMaker and prints the designs it makes.
// ParseArguments fills a cArguments; main then reads the levels to stay clear of through
// ReadLevels and passes each to the maker before the first Make, so they count from design 0 on.
// Problems travel as strings: an empty one means success, any other goes to stderr and ends the
// run with status 2. A design that cannot be made ends the run with status 1, after the earlier
// ones have been printed.
const char kUsage[] =
    "Usage: calbra-level-search [options]\n"
    "  --seed N           random seed (default 1)\n"
    "  --count N          designs to print (default 1)\n"
    "  --steps N          changes tried per design (default 2000; 600 with --difficulty or\n"
    "                     --band, which stop rewarding a design once it is in the band)\n"
    "  --region C R W H   play area: W x H tiles from column C, row R; walls around it (default 0 0 16 12)\n"
    "  --shape NAME       the board: scatter (scattered walls, the default), rooms (rooms and\n"
    "                     corridors), symmetric (walls mirrored left to right), open (the whole\n"
    "                     board, few walls: the edge stops the pieces), sparse (few walls)\n"
    "  --flames MIN MAX   number of flames (default 2 6)\n"
    "  --walls PERCENT    walls in the starting board, 0 to 60 (default: the shape's)\n"
    "  --target N         slides beyond which a longer solution earns nothing more (default 30)\n"
    "  --difficulty MIN MAX\n"
    "                     aim at a band of the difficulty figure that calbra-solve --figures\n"
    "                     prints (\"difficulty D.D\"): a level scores first by how far its figure\n"
    "                     lies outside the band, either way, then by traps, the crate needed\n"
    "                     and a single road rather than by length\n"
    "  --band NAME        one of the four bands the game offers for fresh levels:\n"
    "%s"
    "  --max-slides N     an aimed level loses score for each slide beyond N (default none)\n"
    "  --first-in-band    end an aimed search at the first design in the band with a trap or\n"
    "                     the crate needed (quick: the game's fresh levels search this way)\n"
    "  --avoid PATH       reject designs with the walls or the solution shape of a level of\n"
    "                     PATH (a .niv set, a design file or a folder of .niv sets); may be\n"
    "                     given more than once\n"
    "  --no-shipped       do not reject the levels of the shipped sets (by default the\n"
    "                     sets the build made, in %s, are avoided)\n"
    "  --max-states N     positions searched per level before it counts as too large (default 150000)\n"
    "  --traps            only levels with positions from which they can no longer be solved\n"
    "  --crate            only levels that cannot be solved without moving the crate\n"
    "  --keep-walls       do not remove walls that do not matter\n"
    "  --template FILE    keep the walls of the first level of a design file\n"
    "\n"
    "The designs of one run never repeat each other's walls or solution shape (the same\n"
    "keys, up to a mirror image of the board). Exit status: 0 when every design was found,\n"
    "1 when a search found no solvable start, 2 on a usage or file error.\n";

#ifndef CALBRA_SHIPPED_LEVELS_DIR
// Used only when the build does not name a folder itself. A definition must be a string literal,
// because main looks at its first character and the usage text prints it.
#define CALBRA_SHIPPED_LEVELS_DIR ""
#endif

void PrintUsage(std::FILE* to)
{
    std::string bands;
    for (const cDifficultyBand& band : kDifficultyBandTable) {
        char line[96];
        std::snprintf(line, sizeof line, "                       %-7s difficulty %.1f to %.1f\n", band.name, band.minimum,
                      band.maximum);
        bands += line;
    }
    // kUsage is itself the format string: its first %s takes the band lines, its second the
    // shipped folder. Another placeholder there needs its argument here, in the same order, and a
    // literal percent sign has to be doubled.
    std::fprintf(to, kUsage, bands.c_str(), CALBRA_SHIPPED_LEVELS_DIR);
}

// Design files and sets read are at most this large.
constexpr long long kMaxDesignBytes = 64ll << 20;

// The levels of a .niv set, of a design file, or of every set in a folder.
std::string ReadLevels(const std::string& path, std::vector<std::string>& records)
{
    std::string folderCheck;
    // The folder test is the exact wording of ReadFileUpTo's answer, so changing that message
    // would break it. Any other answer is ignored here; the real read below reports its own
    // problem.
    if (ReadFileUpTo(path, 0, folderCheck) == "is a folder") {
        for (const std::string& name : FindFiles(path, "*.niv")) {
            // Each name is joined to the folder and read by this same function, which adds to the
            // one shared list. The first set that fails ends the walk, with the records read so
            // far still in the list.
            std::string problem = ReadLevels(path + "/" + name, records);
            if (!problem.empty()) return problem;
        }
        return "";
    }
    std::string bytes;
    // The ending alone decides the format, and its case matters: "a.niv" is cut into records,
    // "a.NIV" is parsed as design text.
    const bool set = path.size() >= 4 && path.compare(path.size() - 4, 4, ".niv") == 0;
    std::string problem = ReadFileUpTo(path, set ? kMaxSetLevels * kBoardSize : kMaxDesignBytes, bytes);
    if (!problem.empty()) return path + ": " + problem;
    if (set) {
        // Takes whole records only. With 192-byte records, a file of 400 bytes gives two levels
        // and its last 16 bytes are not used.
        for (std::size_t at = 0; at + kBoardSize <= bytes.size(); at += kBoardSize)
            records.push_back(bytes.substr(at, kBoardSize));
        return "";
    }
    cDesignFile file = ParseDesigns(bytes);
    // One error refuses the whole design file, although ParseDesigns may also have returned good
    // levels; only the first message is passed on.
    if (!file.errors.empty()) return path + ": " + file.errors.front();
    for (const cLevelDesign& level : file.levels) records.push_back(level.record);
    return "";
}

// Changes tried per design when --steps is not given.
constexpr int kDefaultSteps = 2000;
constexpr int kDefaultAimedSteps = 600;

struct cArguments {
    cMakerSettings maker;
    // The default number of steps depends on whether a difficulty is aimed at, which is known only
    // after the last option, so the loop has to remember that --steps was seen.
    bool stepsGiven = false;
    int count = 1;
    std::vector<std::string> avoid;
    bool shipped = true; // avoid the shipped sets too
};

// Reads the arguments; the reason when they cannot be met.
std::string ParseArguments(int argc, char** argv, cArguments& arguments)
{
    cMakerSettings& settings = arguments.maker;
    // Shared with the lambdas below: each value they take moves i forward, so the loop's own ++i
    // lands on the next option.
    int i = 1;
    std::string arg;
    // The next argument as a whole number from minimum to maximum.
    auto whole = [&](long long minimum, long long maximum, long long& value) -> std::string {
        if (i + 1 >= argc) return arg + " needs a number";
        const char* text = argv[++i];
        char* end = nullptr;
        // strtoll reports overflow through errno and never clears it, so a value left from an
        // earlier call would make a good number look out of range.
        errno = 0;
        value = std::strtoll(text, &end, 10);
        // An empty argument leaves end at its terminating zero and would pass as 0 without the
        // first test. The second refuses trailing characters, as in "12x".
        if (*text == '\0' || *end != '\0' || errno != 0 || value < minimum || value > maximum)
            return arg + " takes a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum) +
                   ", not \"" + text + "\"";
        return "";
    };
    auto real = [&](double& value) -> std::string {
        if (i + 1 >= argc) return arg + " needs a number";
        const char* text = argv[++i];
        char* end = nullptr;
        value = std::strtod(text, &end);
        // strtod also accepts "nan" and "inf". NaN fails both range comparisons and would slip
        // through without isfinite.
        if (*text == '\0' || *end != '\0' || !std::isfinite(value) || value < 0 || value > 100)
            return arg + " takes a number from 0 to 100, not \"" + text + "\"";
        return "";
    };
    auto wholeInt = [&](long long minimum, long long maximum, int& value) -> std::string {
        long long number = 0;
        std::string problem = whole(minimum, maximum, number);
        // The value is stored even when it was refused; that does not matter, since ParseArguments
        // returns the problem before the settings are used.
        value = static_cast<int>(number);
        return problem;
    };
    for (; i < argc; ++i) {
        arg = argv[i];
        std::string problem;
        long long number = 0;
        if (arg == "--seed") {
            problem = whole(0, 0x7FFFFFFFFFFFFFFFll, number);
            settings.seed = static_cast<std::uint64_t>(number);
        } else if (arg == "--count") problem = wholeInt(0, 100000, arguments.count);
        else if (arg == "--steps") {
            problem = wholeInt(0, kMaxSteps, settings.steps);
            arguments.stepsGiven = true;
        }
        else if (arg == "--region") {
            // Reads four numbers in the order column, row, width, height. After a failure the rest
            // are left unread, so the first message is kept. The upper bound here is the column
            // count for all four, rows and height included.
            for (int* value : {&settings.column, &settings.row, &settings.width, &settings.height})
                if (problem.empty()) problem = wholeInt(0, kBoardColumns, *value);
        } else if (arg == "--flames") {
            problem = wholeInt(1, kMaxMakerFlames, settings.minFlames);
            if (problem.empty()) problem = wholeInt(1, kMaxMakerFlames, settings.maxFlames);
        } else if (arg == "--walls") problem = wholeInt(0, kMaxWallPercent, settings.wallPercent);
        else if (arg == "--target") problem = wholeInt(1, kMaxTarget, settings.target);
        else if (arg == "--max-slides") problem = wholeInt(0, kMaxTarget, settings.maxSlides);
        else if (arg == "--max-states") {
            problem = whole(1, static_cast<long long>(kMaxMakerStates), number);
            settings.maxStates = static_cast<std::size_t>(number);
        } else if (arg == "--difficulty") {
            problem = real(settings.minDifficulty);
            if (problem.empty()) problem = real(settings.maxDifficulty);
            // Equal ends are allowed, so "--difficulty 3 3" aims at exactly 3.
            if (problem.empty() && settings.maxDifficulty < settings.minDifficulty)
                problem = "--difficulty: MAX is below MIN";
        } else if (arg == "--band") {
            if (i + 1 >= argc) problem = "--band needs a name";
            else {
                std::string name = argv[++i];
                // Set before the search and cleared by a match, so a name that fits no band leaves
                // the loop with its message in place.
                problem = "--band takes easy, medium, hard or expert, not \"" + name + "\"";
                for (const cDifficultyBand& band : kDifficultyBandTable) {
                    std::string lower = band.name;
                    // Only the table's name is lowered, not the argument: "hard" matches, "Hard"
                    // does not. The cast to unsigned char is needed because tolower is undefined
                    // for negative values other than EOF.
                    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    if (lower != name) continue;
                    settings.minDifficulty = band.minimum;
                    settings.maxDifficulty = band.maximum;
                    problem.clear();
                }
            }
        } else if (arg == "--shape") {
            // The bounds test must come first: it keeps ++i from stepping past the last argument.
            if (i + 1 >= argc || !ParseBoardShape(argv[++i], settings.shape))
                problem = "--shape takes scatter, rooms, symmetric, open or sparse";
        } else if (arg == "--avoid") {
            if (i + 1 >= argc) problem = "--avoid needs a file";
            else arguments.avoid.push_back(argv[++i]);
        } else if (arg == "--no-shipped") arguments.shipped = false;
        else if (arg == "--first-in-band") settings.firstInBand = true;
        else if (arg == "--traps") settings.traps = true;
        else if (arg == "--crate") settings.crate = true;
        else if (arg == "--keep-walls") settings.keepWalls = true;
        else if (arg == "--template") {
            std::vector<std::string> records;
            if (i + 1 >= argc) problem = "--template needs a design file";
            else problem = ReadLevels(argv[++i], records);
            // ReadLevels succeeds on a set or design text without levels, so the empty list needs
            // its own check before front(). Here argv[i] is already the path.
            if (problem.empty() && records.empty()) problem = std::string(argv[i]) + ": no level";
            if (problem.empty()) settings.walls = WallsOf(records.front());
        } else problem = "unknown option " + arg;
        if (!problem.empty()) return problem;
    }
    // Settled after the loop so that the order of options does not matter: "--steps 500 --band
    // hard" and the reverse both give 500. A minimum of zero or more marks an aimed search, so the
    // unaimed default must stay below zero.
    if (!arguments.stepsGiven) settings.steps = settings.minDifficulty >= 0 ? kDefaultAimedSteps : kDefaultSteps;
    return SettingsProblem(settings);
}

} // namespace

int main(int argc, char** argv)
{
    cArguments arguments;
    // Help is recognised only as the sole argument; among others it goes through ParseArguments
    // like any option.
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        PrintUsage(stdout);
        return 0;
    }
    std::string problem = ParseArguments(argc, argv, arguments);
    if (!problem.empty()) {
        std::fprintf(stderr, "calbra-level-search: %s\n", problem.c_str());
        PrintUsage(stderr);
        return 2;
    }
    cLevelMaker maker(arguments.maker);
    // An empty folder name or a folder that does not exist turns this off without an error,
    // whereas a path given with --avoid must be readable. The shipped sets go in front and are
    // read first.
    if (arguments.shipped && *CALBRA_SHIPPED_LEVELS_DIR && PathExists(CALBRA_SHIPPED_LEVELS_DIR))
        arguments.avoid.insert(arguments.avoid.begin(), CALBRA_SHIPPED_LEVELS_DIR);
    for (const std::string& path : arguments.avoid) {
        std::vector<std::string> records;
        problem = ReadLevels(path, records);
        if (!problem.empty()) {
            std::fprintf(stderr, "calbra-level-search: %s\n", problem.c_str());
            return 2;
        }
        for (const std::string& record : records) maker.Avoid(record);
    }
    // A count of 0 prints nothing and ends with status 0.
    for (int n = 0; n < arguments.count; ++n) {
        cMadeLevel made = maker.Make(n);
        if (made.record.empty()) {
            std::fprintf(stderr, "calbra-level-search: no solvable start found for design %d\n", n);
            return 1;
        }
        // The output can be read back by ParseDesigns: a header line, the grid, then comment
        // lines.
        std::printf("level: seed %llu design %d\n%s", static_cast<unsigned long long>(arguments.maker.seed), n,
                    DesignGrid(made.record).c_str());
        // These lines must follow the grid directly to become the level's notes, and FiguresNote
        // looks for the "figures: " wording. The blank line at the end closes the notes.
        std::printf("; figures: %s\n; score: %.2f\n; solution: %s\n\n", FormatFigures(made.figures).c_str(),
                    made.score, FormatActions(made.figures.actions).c_str());
        // Shows each design as soon as it is found, even through a pipe, while the next search
        // runs.
        std::fflush(stdout);
    }
    return 0;
}
