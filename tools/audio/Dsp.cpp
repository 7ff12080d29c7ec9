// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dsp.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace audio {

// Shapes mono buffers of doubles in place with reverb, echo, DC removal and level setting, then
// turns them into 16-bit samples and the bytes of a WAV file. Noise and Svf carry state from one
// call to the next, so their results depend on the order of calls, and Svf takes its coefficients
// from Set before it can filter. Reverb and Echo build their delay lines afresh and silent on each
// call, so nothing leaks from one sound into the next.
Noise::Noise(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull)
{
    // Zero is the one state that xorshift can never leave: every later draw would be zero.
    if (state == 0)
        state = 1;
    for (int i = 0; i < 4; ++i)
        Next();
}

uint64_t Noise::Next()
{
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1Dull;
}

// The top 53 bits fit a double exactly and are divided by 2^53, so the largest result is just
// below 1.
double Noise::Uniform() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
double Noise::Signed() { return Uniform() * 2.0 - 1.0; }
double Noise::Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

void Svf::Set(double cutoff, double q, double rate)
{
    // The tangent below runs to infinity at half the rate. The ceiling keeps it finite: 10804.5 Hz
    // at a rate of 22050.
    cutoff = std::clamp(cutoff, 5.0, rate * 0.49);
    const double g = std::tan(kPi * cutoff / rate);
    k = 1.0 / std::max(q, 0.05);
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

void Svf::Step(double x)
{
    v0 = x;
    const double v3 = v0 - ic2;
    v1 = a1 * ic1 + a2 * v3;
    v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
}

// Each of these three advances the filter by one sample, so call just one of them per input
// sample.
double Svf::Low(double x) { Step(x); return v2; }
double Svf::Band(double x) { Step(x); return v1; }
double Svf::High(double x) { Step(x); return v0 - k * v1 - v2; }

namespace {

class Comb {
public:
    // A length of at least 1 keeps the modulo in Run from dividing by zero.
    explicit Comb(size_t length) : buffer(std::max<size_t>(length, 1), 0.0) {}
    double Run(double x, double feedback, double damp)
    {
        const double out = buffer[pos];
        // A low-pass inside the feedback path, so repeats grow duller. With damp 0 they come back
        // unchanged; with damp 1 store stays at zero and nothing is fed back.
        store = out * (1.0 - damp) + store * damp;
        buffer[pos] = x + store * feedback;
        pos = (pos + 1) % buffer.size();
        return out;
    }

private:
    std::vector<double> buffer;
    size_t pos = 0;
    double store = 0.0;
};

class AllPass {
public:
    explicit AllPass(size_t length) : buffer(std::max<size_t>(length, 1), 0.0) {}
    double Run(double x)
    {
        const double delayed = buffer[pos];
        const double out = delayed - x;
        buffer[pos] = x + delayed * 0.5;
        pos = (pos + 1) % buffer.size();
        return out;
    }

private:
    std::vector<double> buffer;
    size_t pos = 0;
};

}  // namespace

void Reverb(std::vector<double>& signal, double rate, double mix, double size, double damp,
            double predelay)
{
    // Delay lengths of the classic design, given there for 44.1 kHz.
    static const int combLengths[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int allPassLengths[4] = {556, 441, 341, 225};
    const double scale = rate / 44100.0;
    std::vector<Comb> combs;
    for (int length : combLengths)
        combs.emplace_back(static_cast<size_t>(length * scale));
    std::vector<AllPass> passes;
    for (int length : allPassLengths)
        passes.emplace_back(static_cast<size_t>(length * scale));
    // Feedback runs from 0.7 to 0.98. It must stay below 1 or the combs would never die away.
    const double feedback = 0.7 + 0.28 * std::clamp(size, 0.0, 1.0);
    const size_t pre = static_cast<size_t>(predelay * rate);
    std::vector<double> wet(signal.size(), 0.0);
    for (size_t i = 0; i < signal.size(); ++i) {
        const double in = i >= pre ? signal[i - pre] * 0.015 : 0.0;
        double sum = 0.0;
        for (Comb& comb : combs)
            sum += comb.Run(in, feedback, damp);
        for (AllPass& pass : passes)
            sum = pass.Run(sum);
        wet[i] = sum;
    }
    // Mixed in a second pass because the pre-delay above still reads the dry samples. The buffer
    // isn't lengthened, so the tail stops where the signal does.
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = signal[i] * (1.0 - mix) + wet[i] * mix * 3.0;
}

void Echo(std::vector<double>& signal, double rate, double delay, double feedback, double mix)
{
    const size_t length = std::max<size_t>(1, static_cast<size_t>(delay * rate));
    std::vector<double> line(length, 0.0);
    size_t pos = 0;
    for (double& sample : signal) {
        const double delayed = line[pos];
        // Stored before the sample is changed, so mix doesn't affect the feedback: the repeats
        // come out at mix, mix * feedback and so on.
        line[pos] = sample + delayed * feedback;
        pos = (pos + 1) % length;
        sample += delayed * mix;
    }
}

void RemoveDc(std::vector<double>& signal, double rate)
{
    if (signal.empty())
        return;
    const double r = std::exp(-2.0 * kPi * 20.0 / rate);
    double previousIn = 0.0, previousOut = 0.0;
    for (double& s : signal) {
        const double out = s - previousIn + r * previousOut;
        previousIn = s;
        previousOut = out;
        s = out;
    }
    const size_t n = signal.size();
    double sum = 0.0, windowSum = 0.0;
    std::vector<double> window(n);
    for (size_t i = 0; i < n; ++i) {
        // The half-sample offset keeps the window above zero even for one sample, where it is 1,
        // so windowSum can be divided by.
        window[i] = 0.5 - 0.5 * std::cos(2.0 * kPi * (i + 0.5) / n);
        sum += signal[i];
        windowSum += window[i];
    }
    const double scale = sum / windowSum;
    for (size_t i = 0; i < n; ++i)
        signal[i] -= scale * window[i];
}

void Normalize(std::vector<double>& signal, double peakDb)
{
    double peak = 0.0;
    for (double sample : signal)
        peak = std::max(peak, std::fabs(sample));
    if (peak <= 1e-12)
        return;
    const double gain = DbToGain(peakDb) / peak;
    for (double& sample : signal)
        sample *= gain;
}

std::vector<int16_t> ToPcm16(const std::vector<double>& signal)
{
    std::vector<int16_t> out(signal.size());
    for (size_t i = 0; i < signal.size(); ++i) {
        // Full scale 1.0 becomes 32767. Louder samples are clamped first, as casting an
        // out-of-range double is undefined.
        const double scaled = std::round(signal[i] * 32767.0);
        out[i] = static_cast<int16_t>(std::clamp(scaled, -32768.0, 32767.0));
    }
    return out;
}

namespace {
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void PutText(std::vector<uint8_t>& out, const char* text)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(text[i]));
}
}  // namespace

std::vector<uint8_t> WavFile(const std::vector<int16_t>& samples, int rate)
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutText(out, "RIFF");
    // The RIFF size leaves out the 8 bytes of its own tag and size field, hence 36 and not 44.
    Put32(out, 36 + dataBytes);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, static_cast<uint32_t>(rate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutText(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : samples)
        Put16(out, static_cast<uint16_t>(s));
    return out;
}

double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

double NoteFrequency(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

double SineTable(double phase)
{
    static const std::array<double, 4097> table = [] {
        std::array<double, 4097> t{};
        for (int i = 0; i <= 4096; ++i)
            t[i] = std::sin(2.0 * kPi * i / 4096.0);
        return t;
    }();
    double frac = phase - std::floor(phase);
    const double pos = frac * 4096.0;
    // A tiny negative phase can round to a frac of exactly 1. The limit then gives index 4095 and
    // f = 1, which reads the last entry, the repeat of the first.
    const int index = std::min(static_cast<int>(pos), 4095);
    const double f = pos - index;
    return table[index] + (table[index + 1] - table[index]) * f;
}

}  // namespace audio
