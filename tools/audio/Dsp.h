// SPDX-License-Identifier: GPL-3.0-or-later
// Small signal-processing pieces shared by the sound and instrument makers.
// Everything here is deterministic: the same inputs give the same samples,
// so the data build produces the same bytes every time.
#pragma once

#include <cstdint>
#include <vector>

namespace audio {

constexpr double kPi = 3.14159265358979323846;

// A seeded generator of its own (xorshift64*), so that noise never depends on
// the C library or on anything else in the process.
class Noise {
public:
    explicit Noise(uint64_t seed);
    uint64_t Next();
    double Uniform();        // [0, 1)
    double Signed();         // [-1, 1)
    double Range(double lo, double hi);

private:
    uint64_t state;
};

// Two-pole state-variable filter (topology-preserving form, stable for any
// cutoff below Nyquist). One call gives low-, band- and high-pass outputs.
class Svf {
public:
    void Set(double cutoff, double q, double rate);
    double Low(double x);
    double Band(double x);
    double High(double x);

private:
    void Step(double x);
    double a1 = 0, a2 = 0, a3 = 0, k = 1;
    double ic1 = 0, ic2 = 0, v0 = 0, v1 = 0, v2 = 0;
};

// Mono reverberation in the manner of Schroeder and Moorer: eight damped
// combs in parallel, then four all-passes in series.
void Reverb(std::vector<double>& signal, double rate, double mix, double size, double damp,
            double predelay);

// A feedback echo.
void Echo(std::vector<double>& signal, double rate, double delay, double feedback, double mix);

// Takes the DC offset out of a sound: a one-pole high-pass at 20 Hz takes
// out what drifts (brown noise wanders far from zero), then what mean is
// left is taken out under a raised-cosine window, so the sound still starts
// and ends at zero and its samples sum to nothing.
void RemoveDc(std::vector<double>& signal, double rate);

// Scales the signal so its largest magnitude is the given level in dBFS;
// a silent signal stays silent.
void Normalize(std::vector<double>& signal, double peakDb);

// Converts to 16-bit, rounding and clipping.
std::vector<int16_t> ToPcm16(const std::vector<double>& signal);

// A whole mono 16-bit PCM WAV file.
std::vector<uint8_t> WavFile(const std::vector<int16_t>& samples, int rate);

double DbToGain(double db);

// Frequency of a MIDI note number (69 = A 440 Hz).
double NoteFrequency(double midi);

// Band-limited sine lookup: one cycle of 4096 points, read with linear interpolation.
double SineTable(double phase);  // phase in cycles

}  // namespace audio
