// SPDX-License-Identifier: GPL-3.0-or-later
// The shape of the music over a whole pass, heard through SDL2_mixer as the
// game plays it: the pieces that play for long stretches (the menu and the
// four playing pieces) last at least two and a half minutes before they
// loop, grow louder and quieter from section to section, and hold no steady
// tone, a pitch that sounds unchanged from start to end above the music.
#include "MixerCapture.h"
#include "ModuleInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <complex>
#include <ostream>
#include <string>
#include <vector>

using namespace audiotest;

namespace {

const std::string kGameFolder = CALBRA_DIST_DIR;

// Mono mix of interleaved stereo, -1..1.
std::vector<float> Mono(const std::vector<int16_t>& stereo)
{
    std::vector<float> mono(stereo.size() / 2);
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = (stereo[2 * i] + stereo[2 * i + 1]) / 65536.0f;
    return mono;
}

// Loudness of each whole second, in dBFS.
std::vector<double> SecondLevels(const std::vector<float>& mono)
{
    std::vector<double> levels;
    for (size_t at = 0; at + kRate <= mono.size(); at += kRate) {
        double sum = 0.0;
        for (size_t i = at; i < at + kRate; ++i)
            sum += static_cast<double>(mono[i]) * mono[i];
        levels.push_back(10.0 * std::log10(std::max(sum / kRate, 1e-20)));
    }
    return levels;
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()));
    return values[at];
}

void Fft(std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2.0 * M_PI / static_cast<double>(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += length) {
            std::complex<double> w(1.0);
            for (size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> u = a[i + k], v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
                w *= step;
            }
        }
    }
}

constexpr size_t kFrame = 4096;  // 10.8 Hz per bin

// For every frequency bin, the level it keeps in nine tenths of the frames
// (one every quarter of a second): a note comes and goes, a steady tone
// keeps its level all along.
std::vector<double> SteadyFloor(const std::vector<float>& mono)
{
    std::vector<double> window(kFrame);
    for (size_t i = 0; i < kFrame; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / kFrame);
    std::vector<std::vector<double>> bins(kFrame / 2);
    std::vector<std::complex<double>> spectrum(kFrame);
    for (size_t at = 0; at + kFrame <= mono.size(); at += kRate / 4) {
        for (size_t i = 0; i < kFrame; ++i)
            spectrum[i] = mono[at + i] * window[i];
        Fft(spectrum);
        for (size_t b = 0; b < kFrame / 2; ++b)
            bins[b].push_back(20.0 * std::log10(std::abs(spectrum[b]) / (kFrame / 4) + 1e-12));
    }
    std::vector<double> floor(kFrame / 2);
    for (size_t b = 0; b < floor.size(); ++b)
        floor[b] = Percentile(bins[b], 0.1);
    return floor;
}

struct SteadyTone {
    double hertz = 0.0;
    double db = -300.0;         // its level, dBFS
    double aboveNeighbours = 0.0;
};

// The loudest bin from 1 kHz to 16 kHz whose steady level stands at least
// 12 dB above the steady level around it (±200 Hz). Below 1 kHz lie the
// fundamentals of the harmony, where a pad may hold a note common to most
// chords of a piece.
SteadyTone StrongestSteadyTone(const std::vector<double>& floor)
{
    SteadyTone strongest;
    const double binHertz = static_cast<double>(kRate) / kFrame;
    const size_t span = static_cast<size_t>(200.0 / binHertz);
    for (size_t b = static_cast<size_t>(1000.0 / binHertz); b < static_cast<size_t>(16000.0 / binHertz); ++b) {
        std::vector<double> around;
        for (size_t k = b - span; k <= b + span; ++k)
            if (k + 2 < b || k > b + 2)
                around.push_back(floor[k]);
        const double above = floor[b] - Percentile(around, 0.5);
        if (above >= 12.0 && floor[b] > strongest.db)
            strongest = {b * binHertz, floor[b], above};
    }
    return strongest;
}

struct LongPiece {
    const char* file;
    const char* moment;
};

void PrintTo(const LongPiece& c, std::ostream* out) { *out << c.file; }

const LongPiece kLongPieces[] = {
    {"menu.xm", "menu, options, help and level-set choice"},
    {"0.it", "a game"},
    {"1.it", "a game"},
    {"2.it", "a game"},
    {"3.it", "a game"},
};

class LongPieceShape : public ::testing::TestWithParam<LongPiece> {
protected:
    void SetUp() override { ASSERT_TRUE(mixer.IsOpen()) << Mix_GetError(); }
    MixerCapture mixer;
};

TEST_P(LongPieceShape, LastsTwoAndAHalfMinutesWithLoudAndQuietSectionsAndNoSteadyTone)
{
    const std::string path = kGameFolder + "/Music/" + GetParam().file;
    const ModuleInfo info = ReadModuleInfo(ReadFileBytes(path));
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_GE(info.seconds, 150.0) << "it plays through " << GetParam().moment
                                   << ": two and a half minutes before it starts again";
    EXPECT_FALSE(info.loopsInside);

    Mix_Music* music = Mix_LoadMUS(path.c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    const std::vector<int16_t> heard = mixer.PlayMusic(music, info.seconds);
    Mix_FreeMusic(music);
    const std::vector<float> mono = Mono(heard);
    ASSERT_GE(mono.size(), static_cast<size_t>((info.seconds - 0.5) * kRate));
    const Levels whole = Measure(heard);
    EXPECT_LT(whole.peak, 0.9) << "its loudest sections leave room for the sound effects";
    EXPECT_EQ(whole.clipped, 0u);

    // Sections differ in loudness: the loudest tenth of the seconds stands
    // well above the quietest tenth, and nothing falls silent.
    const std::vector<double> levels = SecondLevels(mono);
    const double quiet = Percentile(levels, 0.1), loud = Percentile(levels, 0.9);
    EXPECT_GE(loud - quiet, 8.0) << "quiet seconds at " << quiet << " dB, loud at " << loud << " dB";
    EXPECT_GT(*std::min_element(levels.begin(), levels.end()), -45.0) << "no silent second";

    // A held note of the harmony may stay steady for long, far under the
    // music; a tone that stays 12 dB above its neighbourhood and louder than
    // -60 dBFS (some 35 dB under the music, where it starts to be heard
    // through it) sounds through the whole piece.
    const SteadyTone tone = StrongestSteadyTone(SteadyFloor(mono));
    EXPECT_FALSE(tone.aboveNeighbours >= 12.0 && tone.db > -60.0)
        << "a steady tone at " << tone.hertz << " Hz, " << tone.db << " dBFS, "
        << tone.aboveNeighbours << " dB above the frequencies around it";
}

INSTANTIATE_TEST_SUITE_P(Music, LongPieceShape, ::testing::ValuesIn(kLongPieces),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace
