// SPDX-License-Identifier: GPL-3.0-or-later
// The sound and music makers: they give the same bytes for the same source,
// their modules sound the pitches the score asks for in both formats, their
// looped instruments join without a jump, and a score with a mistake stops
// the build with the line at fault.
#include "Instrument.h"
#include "MixerCapture.h"
#include "Module.h"
#include "ModuleInfo.h"
#include "Score.h"
#include "Text.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>

using namespace audiotest;
namespace fs = std::filesystem;

namespace {

// Checks the tools and library code that build sounds and music, using the project's own recipes,
// score and instruments as well as tiny scores written on the spot into a Scratch folder. Tool
// tests run the built programs and compare exit status and output files; the others call
// CompileScore or ReadInstrument directly and look at the resulting song, the samples, or what
// MixerCapture hears when the module is played.
const std::string kSource = CALBRA_SOURCE_DIR;
const std::string kInstruments = kSource + "/data/music/instruments";

// A folder for one test, emptied on construction and deleted on destruction. Create it inside a
// running test: current_test_info gives null elsewhere.
class Scratch {
public:
    Scratch()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("calbra-audio-") + test->test_suite_name() + "-" + test->name();
        // Parameterised tests have slashes in both names, as in Formats/ModulePitch and
        // SoundsTheNoteOfTheScore/it_a4; left in, they would make nested folders, of which the
        // destructor would remove just the innermost.
        std::replace(name.begin(), name.end(), '/', '_');
        folder = fs::path(::testing::TempDir()) / name;
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~Scratch() { fs::remove_all(folder); }
    std::string Write(const std::string& file, const std::string& text) const
    {
        const std::string path = (folder / file).string();
        std::ofstream(path) << text;
        return path;
    }
    std::string Path(const std::string& file) const { return (folder / file).string(); }

private:
    fs::path folder;
};

int RunTool(const std::string& command) { return std::system(command.c_str()); }

TEST(Makers, GiveTheSameBytesForTheSameSource)
{
    Scratch scratch;
    const std::string recipe = kSource + "/data/sounds/applause.sfx";  // random claps
    const std::string score = kSource + "/data/music/menu.score";
    for (const char* name : {"a", "b"}) {
        ASSERT_EQ(RunTool(std::string(CALBRA_SFX_TOOL) + " " + recipe + " " + scratch.Path(name + std::string(".wav"))), 0);
        ASSERT_EQ(RunTool(std::string(CALBRA_TRACKER_TOOL) + " " + score + " " + scratch.Path(name + std::string(".xm")) +
                      " " + kInstruments), 0);
    }
    const auto wav = ReadFileBytes(scratch.Path("a.wav"));
    const auto xm = ReadFileBytes(scratch.Path("a.xm"));
    ASSERT_GT(wav.size(), 44u);
    ASSERT_GT(xm.size(), 336u);
    EXPECT_EQ(wav, ReadFileBytes(scratch.Path("b.wav")));
    EXPECT_EQ(xm, ReadFileBytes(scratch.Path("b.xm")));
    EXPECT_EQ(wav, ReadFileBytes(std::string(CALBRA_DIST_DIR) + "/Wavs/applaus.wav"));
    EXPECT_EQ(xm, ReadFileBytes(std::string(CALBRA_DIST_DIR) + "/Music/menu.xm"));
}

TEST(Makers, RefuseAModuleOfTheWrongFormat)
{
    Scratch scratch;
    const std::string command = std::string(CALBRA_TRACKER_TOOL) + " " + kSource +
                                "/data/music/menu.score " + scratch.Path("menu.it") + " " +
                                kInstruments + " 2>/dev/null";
    EXPECT_NE(RunTool(command), 0);
    // A refusal must leave no output behind, not even a partial module; the Scratch folder started
    // empty, so a file here could come from this run alone.
    EXPECT_FALSE(fs::exists(scratch.Path("menu.it")));
}

// ---------------------------------------------------------------- pitch

struct PitchCase {
    const char* format;
    const char* note;
    double hertz;
};

void PrintTo(const PitchCase& c, std::ostream* out) { *out << c.format << " " << c.note; }

class ModulePitch : public ::testing::TestWithParam<PitchCase> {};

// Estimates the pitch from sign changes in the left channel. A wave that crosses zero twice per
// cycle gives crossings / 2 / seconds: 880 changes in one second make 440 Hz. A timbre with extra
// crossings would read too high, and stereo must hold at least first + count frames.
double ZeroCrossingFrequency(const std::vector<int16_t>& stereo, size_t first, size_t count)
{
    size_t crossings = 0;
    for (size_t i = first + 1; i < first + count; ++i)
        if ((stereo[2 * (i - 1)] < 0) != (stereo[2 * i] < 0))
            ++crossings;
    return crossings / 2.0 / (static_cast<double>(count) / kRate);
}

TEST_P(ModulePitch, SoundsTheNoteOfTheScore)
{
    const PitchCase& c = GetParam();
    Scratch scratch;
    const std::string score = scratch.Write("pitch.score",
        std::string("format ") + c.format + "\ntempo 120\n"
        "instrument flute flute\ntrack tune flute volume=64\n"
        "section held bars=2\ntune " + c.note + ":32\nsong held\n");
    const audio::ScoreResult result = audio::CompileScore(score, kInstruments);
    const std::vector<uint8_t> bytes =
        result.format == "it" ? audio::WriteIt(result.song) : audio::WriteXm(result.song);

    MixerCapture mixer;
    ASSERT_TRUE(mixer.IsOpen()) << Mix_GetError();
    // SDL_RWFromConstMem reads bytes in place, so the vector must outlive the music; the 1 hands
    // the SDL_RWops to the mixer to free.
    Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    ASSERT_NE(music, nullptr) << Mix_GetError();
    const std::vector<int16_t> heard = mixer.PlayMusic(music, 2.0);
    Mix_FreeMusic(music);
    ASSERT_GE(heard.size(), static_cast<size_t>(2 * kRate));
    const double hertz = ZeroCrossingFrequency(heard, kRate / 2, kRate);
    // One percent of 440 Hz is 4.4 Hz, while a neighbouring semitone lies about 6 percent away, so
    // a note off by one step fails.
    EXPECT_NEAR(hertz, c.hertz, c.hertz * 0.01);
}

INSTANTIATE_TEST_SUITE_P(Formats, ModulePitch,
    ::testing::Values(PitchCase{"it", "a4", 440.0}, PitchCase{"it", "e3", 164.81},
                      PitchCase{"xm", "a4", 440.0}, PitchCase{"xm", "c6", 1046.50}),
    [](const auto& info) { return std::string(info.param.format) + "_" + info.param.note; });

// ---------------------------------------------------------------- instruments

TEST(Instruments, LoopWithoutAJump)
{
    int looped = 0;
    for (const auto& entry : fs::directory_iterator(kInstruments)) {
        if (entry.path().extension() != ".ins")
            continue;
        const audio::Instrument inst = audio::ReadInstrument(entry.path().string(), "test");
        ASSERT_FALSE(inst.data.empty()) << entry.path();
        if (!inst.loop)
            continue;
        ++looped;
        SCOPED_TRACE(entry.path().filename().string());
        ASSERT_LT(inst.loopStart, inst.loopEnd);
        ASSERT_EQ(inst.loopEnd, inst.data.size());
        double largestStep = 0.0;
        for (size_t i = inst.loopStart + 1; i < inst.loopEnd; ++i)
            largestStep = std::max(largestStep, std::fabs(inst.data[i] - inst.data[i - 1]));
        // Playback jumps from the last loop sample back to loopStart, so this is the step heard at
        // the join. It may be at most 5 percent larger than the largest step inside the loop:
        // 0.100 inside allows 0.105. The tiny addend absorbs rounding when the steps are near
        // zero.
        const double seam = std::fabs(inst.data[inst.loopStart] - inst.data[inst.loopEnd - 1]);
        EXPECT_LE(seam, largestStep * 1.05 + 1e-9);
    }
    // Guards against a pass in which hardly any looped instrument was found and the seam checks
    // were skipped.
    EXPECT_GT(looped, 10);
}

// ---------------------------------------------------------------- scores

TEST(Scores, AMisCountedBarNamesItsLine)
{
    Scratch scratch;
    // Bar one has 4 + 4 + 4 + 6 = 18 rows and bar two 14; together they make the 32 of two full
    // bars, so the mistake shows just when each bar is counted by itself.
    const std::string score = scratch.Write("bad.score",
        "format it\ninstrument flute flute\ntrack tune flute\n"
        "section a bars=2\n"
        "tune c5:4 d5:4 e5:4 f5:6 | g5:14\n"  // the first bar holds 18 rows
        "song a\n");
    try {
        audio::CompileScore(score, kInstruments);
        FAIL() << "the score compiled";
    } catch (const audio::SourceError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.score:5:"), std::string::npos) << e.what();
    }
}

TEST(Scores, RestsReleaseNotesAndPadsHoldCommonTones)
{
    Scratch scratch;
    const std::string score = scratch.Write("small.score",
        "format xm\ninstrument flute flute\ninstrument pad pad\n"
        "track tune flute\ntrack pad pad channels=3 range=c4:c5 style=pad\n"
        "section a bars=2\nchords C:16 | Am:16\ntune c5:8 r:8 | e5:16\nsong a\n");
    const audio::ScoreResult result = audio::CompileScore(score, kInstruments);
    const audio::Song& song = result.song;
    ASSERT_EQ(song.channels, 4);
    auto cell = [&](int row, int channel) {
        // Cells lie row by row: with 4 channels, row 16 of channel 1 is index 65.
        return song.patterns[0].cells[static_cast<size_t>(row * song.channels + channel)];
    };
    EXPECT_EQ(cell(0, 0).note, 72);
    // The rest must write a note-off; an empty cell would let the c5 ring on.
    EXPECT_EQ(cell(8, 0).note, audio::Cell::kNoteOff);
    EXPECT_EQ(cell(16, 0).note, 76);
    // C major, voiced around the middle of the range (E G C), then A minor:
    // C and E are shared and hold, only the G moves, to A.
    std::vector<int> first, second;
    for (int ch = 1; ch < 4; ++ch) {
        first.push_back(cell(0, ch).note);
        second.push_back(cell(16, ch).note);
    }
    // Sorted because the test does not fix which pad channel gets which voice.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<int>{64, 67, 72}));
    // An empty cell at row 16 means the channel's earlier note keeps sounding.
    EXPECT_EQ(std::count(second.begin(), second.end(), audio::Cell::kEmpty), 2);
    EXPECT_EQ(std::count(second.begin(), second.end(), 69), 1);
}

}  // namespace
