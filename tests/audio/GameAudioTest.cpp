// SPDX-License-Identifier: GPL-3.0-or-later
// The sound effects and the music in the game's folder, played through
// SDL2_mixer as the game plays them: each loads, lasts as long as its moment
// needs, is clearly audible and never clips; each module plays long enough
// for its moment before it loops and goes on playing across its loop.
#include "MixerCapture.h"
#include "ModuleInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ostream>
#include <string>

using namespace audiotest;

namespace {

const std::string kGameFolder = CALBRA_DIST_DIR;

std::string TestName(std::string file)
{
    for (char& c : file)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return file;
}

class GameAudio : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mixer.IsOpen()) << Mix_GetError(); }
    MixerCapture mixer;
};

// ---------------------------------------------------------------- sound effects

struct SoundCase {
    const char* file;
    double minSeconds, maxSeconds;
    const char* why;
};

const SoundCase kSounds[] = {
    {"pop.wav", 0.08, 0.3, "the screen switch: over before the next screen settles"},
    {"44mag.wav", 0.8, 4.5, "the intro's shots come 5 s apart and are not rewound"},
    {"cloak.wav", 0.5, 1.0, "one swish per one-second turn of the prism, not rewound"},
    {"affair.wav", 0.3, 0.75, "one step between sets takes 750 ms"},
    {"tut.wav", 0.03, 0.25, "a tick per key press"},
    {"ball.wav", 0.25, 0.5, "once per roll, and most rolls cross a few tiles at 50 ms each"},
    {"cube.wav", 0.25, 0.5, "once per slide, and most slides cross a few tiles at 50 ms each"},
    {"Calbra.wav", 0.2, 1.0, "a flame going out"},
    {"change.wav", 0.1, 0.4, "a switch between ball and crate"},
    {"applaus.wav", 1.5, 4.0, "applause at a solved level"},
    {"cannon.wav", 0.8, 2.5, "a shot per firework burst, not rewound"},
};

void PrintTo(const SoundCase& c, std::ostream* out) { *out << c.file; }

class SoundFile : public GameAudio, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundFile, PlaysForItsMomentAudiblyWithoutClipping)
{
    const SoundCase& c = GetParam();
    Mix_Chunk* chunk = Mix_LoadWAV((kGameFolder + "/Wavs/" + c.file).c_str());
    ASSERT_NE(chunk, nullptr) << c.file << ": " << Mix_GetError();
    const double seconds = chunk->alen / 4.0 / kRate;
    EXPECT_GE(seconds, c.minSeconds) << c.why;
    EXPECT_LE(seconds, c.maxSeconds) << c.why;

    std::vector<int16_t> heard = mixer.PlayChunk(chunk);
    Mix_FreeChunk(chunk);
    EXPECT_GE(heard.size() / 2.0 / kRate, seconds - 0.05) << "played to its end";
    // Measure the sound itself: how much silence the capture records before
    // and after it depends on how busy the machine is.
    std::size_t start = 0;
    while (start < heard.size() && heard[start] == 0) ++start;
    start -= start % 2;
    const std::size_t soundSamples = static_cast<std::size_t>(seconds * kRate) * 2;
    heard.erase(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(start));
    if (heard.size() > soundSamples) heard.resize(soundSamples);
    const Levels levels = Measure(heard);
    EXPECT_GT(levels.peak, 0.3) << "clearly audible";
    EXPECT_LT(levels.peak, 0.99);
    EXPECT_EQ(levels.clipped, 0u);
    EXPECT_GT(levels.rmsDb, -32.0) << "not a click in silence";
    EXPECT_LT(levels.rmsDb, -8.0) << "not a wall of noise";
    double sum = 0.0;
    for (int16_t v : heard)
        sum += v / 32768.0;
    EXPECT_LT(std::fabs(sum / static_cast<double>(heard.size())), 0.001) << "no DC offset";
}

INSTANTIATE_TEST_SUITE_P(Wavs, SoundFile, ::testing::ValuesIn(kSounds),
                         [](const auto& info) { return TestName(info.param.file); });

// The ball's and the crate's sounds start with every slide and are not cut
// when the piece stops: a slide of one tile lasts 50 ms, one across the board
// 0.75 s. So each speaks at full strength from its first tile and has faded
// well down after five tiles, instead of running on after a short slide.
class SlideSound : public GameAudio, public ::testing::WithParamInterface<const char*> {};

TEST_P(SlideSound, IsStrongOverTheFirstTileAndFadesAfterAFewTiles)
{
    Mix_Chunk* chunk = Mix_LoadWAV((kGameFolder + "/Wavs/" + GetParam()).c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    const auto* data = reinterpret_cast<const int16_t*>(chunk->abuf);
    const std::vector<int16_t> samples(data, data + chunk->alen / 2);
    Mix_FreeChunk(chunk);
    const size_t tile = kRate / 20;  // frames in 50 ms
    double loudest = -200.0;
    for (size_t at = 0; at + tile <= samples.size() / 2; at += tile / 5)
        loudest = std::max(loudest, Measure(samples, at, tile).rmsDb);
    EXPECT_GT(Measure(samples, 0, tile).rmsDb, loudest - 4.0) << "heard over a one-tile slide";
    EXPECT_LT(Measure(samples, 5 * tile, 2 * tile).rmsDb, loudest - 15.0)
        << "faded after five tiles";
}

INSTANTIATE_TEST_SUITE_P(Wavs, SlideSound, ::testing::Values("ball.wav", "cube.wav"),
                         [](const auto& info) { return TestName(info.param); });

// ---------------------------------------------------------------- music

struct MusicCase {
    const char* file;
    double minSeconds, maxSeconds;  // one pass, before it starts again
};

void PrintTo(const MusicCase& c, std::ostream* out) { *out << c.file; }

// The menu and the playing pieces accompany long stretches of play and last
// at least two and a half minutes; the intro and the victory pieces
// accompany a screen of their own, for a minute or more.
const MusicCase kMusic[] = {
    {"intro.it", 60.0, 150.0},
    {"menu.xm", 150.0, 240.0},
    {"0.it", 150.0, 240.0},
    {"1.it", 150.0, 240.0},
    {"2.it", 150.0, 240.0},
    {"3.it", 150.0, 240.0},
    {"victoire0.xm", 60.0, 150.0},
    {"victoire1.xm", 60.0, 150.0},
};

class MusicFile : public GameAudio, public ::testing::WithParamInterface<MusicCase> {
protected:
    std::string Path() const { return kGameFolder + "/Music/" + GetParam().file; }
};

TEST_P(MusicFile, IsAModuleOfItsFormatLastingLongEnoughBeforeItLoops)
{
    const std::vector<uint8_t> bytes = ReadFileBytes(Path());
    ASSERT_FALSE(bytes.empty()) << Path();
    EXPECT_LE(bytes.size(), 400u * 1024u) << "built on every fresh build: keep it small";
    const ModuleInfo info = ReadModuleInfo(bytes);
    ASSERT_TRUE(info.ok) << info.error;
    const std::string name = GetParam().file;
    EXPECT_EQ(info.format, name.substr(name.rfind('.') + 1));
    EXPECT_FALSE(info.loopsInside) << "the song must end so that the player loops it from the start";
    EXPECT_GE(info.seconds, GetParam().minSeconds);
    EXPECT_LE(info.seconds, GetParam().maxSeconds);
    EXPECT_GE(info.channels, 6) << "melody, harmony, bass and drums";
    EXPECT_GE(info.notes, 300);
    EXPECT_EQ(info.samplesWithData, info.instruments) << "every instrument has a sample";
}

TEST_P(MusicFile, PlaysAudiblyUnderTheEffectsWithoutClipping)
{
    Mix_Music* music = Mix_LoadMUS(Path().c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MOD);
    const std::vector<int16_t> heard = mixer.PlayMusic(music, 6.0);
    Mix_FreeMusic(music);
    ASSERT_GE(heard.size(), static_cast<size_t>(6 * kRate) * 2 - 4096);
    const Levels levels = Measure(heard);
    EXPECT_GT(levels.rmsDb, -38.0) << "audible";
    EXPECT_LT(levels.rmsDb, -14.0) << "it sits under the sound effects";
    EXPECT_LT(levels.peak, 0.9);
    EXPECT_EQ(levels.clipped, 0u);
}

TEST_P(MusicFile, GoesOnPlayingAcrossItsLoop)
{
    const ModuleInfo info = ReadModuleInfo(ReadFileBytes(Path()));
    ASSERT_TRUE(info.ok) << info.error;
    Mix_Music* music = Mix_LoadMUS(Path().c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    // From five seconds before the end of the song to three after its
    // restart. A seek starts no note that began before it, so the first
    // seconds only let every part come in again; from two seconds before
    // the end on, the music must not stop.
    const double from = info.seconds - 5.0;
    const std::vector<int16_t> heard = mixer.PlayMusic(music, 8.0, from);
    Mix_FreeMusic(music);
    ASSERT_GE(heard.size(), static_cast<size_t>(8 * kRate) * 2 - 4096);
    const size_t window = kRate / 10;
    for (size_t frame = 3 * kRate; frame + window <= heard.size() / 2; frame += window)
        EXPECT_GT(Measure(heard, frame, window).rmsDb, -60.0)
            << "silence at " << from + static_cast<double>(frame) / kRate << " s";
    EXPECT_GT(Measure(heard, 6 * kRate, 2 * kRate).rmsDb, -40.0) << "the song has started again";
}

INSTANTIATE_TEST_SUITE_P(Music, MusicFile, ::testing::ValuesIn(kMusic),
                         [](const auto& info) { return TestName(info.param.file); });

}  // namespace
