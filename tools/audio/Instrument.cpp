// SPDX-License-Identifier: GPL-3.0-or-later
#include "Instrument.h"

#include "Dsp.h"
#include "Sound.h"
#include "Text.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {

// Reads an instrument file line by line and turns it into a finished sample with its tracker
// settings. ReadInstrument offers each line first to ReadTrackerLine, which writes straight into
// the Instrument, and then to the reader for the file's kind, which fills a recipe. Once all lines
// are read, RenderTone or RenderSound makes the samples, so settings may come in any order after
// the kind line. RenderTone adds up sine partials whose frequencies are snapped to the loop, and
// it stores the pitch really recorded, which the module writers need for tuning.
struct ToneRecipe {
    int rate = 22050;
    int baseNote = 60;
    double loop = 0.5, prefix = 0.1, length = 1.0;
    std::string wave = "saw";
    int harmonics = 32;
    double maxFreq = 0.0;
    std::vector<std::pair<double, double>> partials;
    double cutoff = 0.0, slope = 12.0;
    double brightAmount = 0.0, brightTime = 0.05;
    int voices = 1;
    double detuneCents = 0.0;
    double decay = 0.0, tilt = 0.0, stretch = 0.0;
    double attack = 0.002;
    double tremoloRate = 0.0, tremoloDepth = 0.0;
    struct Formant {
        double freq, gain, width;
    };
    std::vector<Formant> formants;
    double chiffGain = 0.0, chiffDecay = 0.02, chiffFreq = 2000.0;
    uint64_t seed = 1;
    double peakDb = -1.0;
};

// Returns false for an unknown key and leaves the error to the caller. A repeated single setting
// replaces the earlier value, while partials and formants add to what is there.
bool ReadToneLine(const Line& line, ToneRecipe& t)
{
    const std::string& key = line.words[0];
    auto value = [&](size_t i) { return ParseNumber(line.Word(i, "value"), line); };
    if (key == "rate") t.rate = static_cast<int>(value(1));
    else if (key == "base") {
        if (!ParseNoteName(line.Word(1, "note"), t.baseNote))
            line.Fail("'" + line.words[1] + "' is not a note");
    }
    else if (key == "loop") t.loop = value(1);
    else if (key == "prefix") t.prefix = value(1);
    else if (key == "length") t.length = value(1);
    else if (key == "wave") t.wave = line.Word(1, "wave");
    else if (key == "harmonics") t.harmonics = static_cast<int>(value(1));
    else if (key == "maxfreq") t.maxFreq = value(1);
    else if (key == "partials") {
        for (size_t i = 1; i < line.words.size(); ++i)
            t.partials.push_back(ParsePair(line.words[i], line));
    }
    else if (key == "cutoff") t.cutoff = value(1);
    else if (key == "slope") t.slope = value(1);
    else if (key == "bright") {
        const auto p = ParsePair(line.Word(1, "amount:time"), line);
        t.brightAmount = p.first;
        t.brightTime = p.second;
    }
    else if (key == "voices") t.voices = static_cast<int>(value(1));
    else if (key == "detune") t.detuneCents = value(1);
    else if (key == "decay") t.decay = value(1);
    else if (key == "tilt") t.tilt = value(1);
    else if (key == "stretch") t.stretch = value(1);
    else if (key == "attack") t.attack = value(1);
    else if (key == "tremolo") {
        const auto p = ParsePair(line.Word(1, "rate:depth"), line);
        t.tremoloRate = p.first;
        t.tremoloDepth = p.second;
    }
    else if (key == "formants") {
        for (size_t i = 1; i < line.words.size(); ++i) {
            const auto parts = Split(line.words[i], ':');
            if (parts.size() != 3)
                line.Fail("a formant is freq:gain:width");
            t.formants.push_back({ParseNumber(parts[0], line), ParseNumber(parts[1], line),
                                  ParseNumber(parts[2], line)});
        }
    }
    else if (key == "chiff") {
        const auto parts = Split(line.Word(1, "gain:decay:freq"), ':');
        if (parts.size() != 3)
            line.Fail("chiff is gain:decay:freq");
        t.chiffGain = ParseNumber(parts[0], line);
        t.chiffDecay = ParseNumber(parts[1], line);
        t.chiffFreq = ParseNumber(parts[2], line);
    }
    else if (key == "seed") t.seed = static_cast<uint64_t>(value(1));
    else if (key == "peak") t.peakDb = value(1);
    else return false;
    return true;
}

struct Partial {
    double freq;      // Hz
    long long cycles; // whole cycles per loop, when looped
    double amp;
    double phase;
};

// Far above the cutoff the gain falls by 2^(slope/6) per octave. With slope 12 the exponent is 4,
// so each octave quarters the amplitude, about 12 dB; at the cutoff itself the gain is 0.707.
double SpectralGain(const ToneRecipe& t, double freq, double time)
{
    double gain = 1.0;
    if (t.cutoff > 0) {
        // With cutoff 3000 and an amount of 4, the cutoff starts at 15000 Hz and sinks towards
        // 3000.
        const double fc = t.cutoff * (1.0 + t.brightAmount * std::exp(-time / t.brightTime));
        gain /= std::sqrt(1.0 + std::pow(freq / fc, t.slope / 3.0));
    }
    return gain;
}

// The order of the stages matters: partials are chosen, summed, shaped by attack and tremolo,
// joined by the chiff, and normalized last so the peak counts all of these.
void RenderTone(const ToneRecipe& t, Instrument& out)
{
    const int rate = t.rate;
    const double target = NoteFrequency(t.baseNote);
    const bool looped = t.loop > 0;
    const long long loopLength = looped ? std::llround(t.loop * rate) : 0;
    // The step between frequencies that fit the loop a whole number of times: a 0.5 s loop at
    // 22050 is 11025 samples, which gives 2 Hz.
    const double grid = looped ? static_cast<double>(rate) / loopLength : 0.0;
    // At least one cycle, so a low frequency never becomes a constant offset. On a 2 Hz grid,
    // middle C at 261.63 Hz becomes 131 cycles, or 262 Hz.
    auto snapCycles = [&](double f) { return std::max(1LL, std::llround(f / grid)); };
    // The default stays under half the rate, above which partials would fold back as wrong
    // pitches.
    const double maxFreq = t.maxFreq > 0 ? t.maxFreq : rate * 0.45;

    // Listed partials replace the wave altogether; its name is then not even checked.
    std::vector<std::pair<double, double>> shape = t.partials;
    if (shape.empty()) {
        for (int h = 1; h <= t.harmonics; ++h) {
            // Square and triangle have odd harmonics only. The triangle's signs alternate: 1,
            // -1/9, 1/25 for harmonics 1, 3 and 5.
            double a = 0.0;
            if (t.wave == "saw") a = 1.0 / h;
            else if (t.wave == "square") a = h % 2 ? 1.0 / h : 0.0;
            else if (t.wave == "triangle") a = h % 2 ? ((h / 2) % 2 ? -1.0 : 1.0) / (h * h) : 0.0;
            else if (t.wave == "sine") a = h == 1 ? 1.0 : 0.0;
            else throw SourceError("unknown wave '" + t.wave + "'");
            if (a != 0.0)
                shape.push_back({static_cast<double>(h), a});
        }
    }

    Noise random(t.seed * 7717 + 3);
    std::vector<Partial> partials;
    double fundamental = target;
    for (int v = 0; v < t.voices; ++v) {
        // Voices are spread evenly from -detune to +detune: three voices at 8 cents give -8, 0 and
        // 8. A single voice is kept apart because it would divide by zero.
        const double cents =
            t.voices > 1 ? t.detuneCents * (2.0 * v / (t.voices - 1) - 1.0) : 0.0;
        double voiceFreq = target * std::pow(2.0, cents / 1200.0);
        if (looped)
            voiceFreq = snapCycles(voiceFreq) * grid;
        if (v == t.voices / 2)
            fundamental = voiceFreq;
        for (const auto& [ratio, amp] : shape) {
            // Stretch raises the high partials more: at 0.0004 the tenth lies at 10.2 times the
            // voice's frequency.
            double f = ratio * voiceFreq * std::sqrt(1.0 + t.stretch * ratio * ratio);
            long long cycles = 0;
            // Snapped again, since stretch and fractional ratios move a partial off the grid even
            // when its voice lies on it.
            if (looped) {
                cycles = snapCycles(f);
                f = cycles * grid;
            }
            // A dropped partial draws no random phase, so a change of the limit also changes the
            // phases of those that follow.
            if (f > maxFreq)
                continue;
            // Voices with unrelated phases add in power, so the square root keeps the loudness
            // about level as voices are added.
            double a = amp / std::sqrt(static_cast<double>(t.voices));
            if (!t.formants.empty()) {
                // The floor of 0.08 keeps partials that lie far from every formant from vanishing.
                // Each formant adds a bell curve with width as its standard deviation.
                double g = 0.08;
                for (const auto& fm : t.formants)
                    g += fm.gain * std::exp(-0.5 * std::pow((f - fm.freq) / fm.width, 2.0));
                a *= g;
            }
            partials.push_back({f, cycles, a, random.Uniform()});
        }
    }
    // With an odd number of voices the middle one is in tune; with an even
    // number the pitch is the mean of the two middle ones, close enough to
    // the target that the target, snapped, serves.
    if (t.voices % 2 == 0)
        fundamental = looped ? snapCycles(target) * grid : target;
    // The snapped pitch is stored, not the note asked for, so the writers can tune out the
    // difference, such as 262 Hz against 261.63.
    out.baseFrequency = fundamental;

    const size_t prefixLength = looped ? static_cast<size_t>(std::llround(t.prefix * rate)) : 0;
    const size_t total = looped ? prefixLength + static_cast<size_t>(loopLength)
                                : static_cast<size_t>(std::llround(t.length * rate));
    // Time-varying parts (decay, brightness, attack) run until the loop starts
    // and then hold, so the looped part is exactly periodic.
    const double freezeTime = looped ? static_cast<double>(prefixLength) / rate : 1e9;
    std::vector<double> data(total, 0.0);
    // Amplitudes are worked out at the edges of each block and ramped between them, which spares
    // an exponential per sample. One block's end is the next one's start, so the ramps join.
    const size_t block = 32;
    for (const Partial& p : partials) {
        auto amplitude = [&](double time) {
            time = std::min(time, freezeTime);
            double a = p.amp * SpectralGain(t, p.freq, time);
            // Higher partials die sooner when tilt is positive: with decay 0.4 and tilt 0.6, a
            // partial at twice the fundamental has a time constant of about 0.26 s.
            if (t.decay > 0)
                a *= std::exp(-time / (t.decay * std::pow(fundamental / p.freq, t.tilt)));
            return a;
        };
        for (size_t start = 0; start < total; start += block) {
            const size_t end = std::min(total, start + block);
            const double a0 = amplitude(static_cast<double>(start) / rate);
            const double a1 = amplitude(static_cast<double>(end) / rate);
            if (std::fabs(a0) < 1e-7 && std::fabs(a1) < 1e-7)
                continue;
            for (size_t n = start; n < end; ++n) {
                double phase;
                // The remainder is taken in whole numbers, so samples n and n + loopLength get the
                // same phase exactly and no rounding error builds up.
                if (looped)
                    phase = p.phase + static_cast<double>((p.cycles * static_cast<long long>(n)) %
                                                          loopLength) / loopLength;
                else
                    phase = p.phase + p.freq * n / rate;
                const double a = a0 + (a1 - a0) * static_cast<double>(n - start) / (end - start);
                data[n] += a * SineTable(phase);
            }
        }
    }
    // Attack ramp and baked tremolo (its rate snapped so the loop stays periodic).
    double tremoloRate = t.tremoloRate;
    if (looped && tremoloRate > 0)
        tremoloRate = snapCycles(tremoloRate) * grid;
    for (size_t n = 0; n < total; ++n) {
        const double time = static_cast<double>(n) / rate;
        if (t.attack > 0 && time < t.attack)
            data[n] *= time / t.attack;
        // The factor moves between 1 and 1 - depth, so a depth of 0.3 dips to 0.7 and never raises
        // the level.
        if (tremoloRate > 0)
            data[n] *= 1.0 - t.tremoloDepth * 0.5 *
                                 (1.0 - std::cos(2 * kPi * tremoloRate * time));
    }
    // The chiff: a short burst of band-passed noise at the attack, gone before the loop.
    if (t.chiffGain > 0) {
        Svf filter;
        filter.Set(t.chiffFreq, 1.5, rate);
        // Measured before any noise is added, so the chiff keeps its proportion to the tone.
        double peak = 0.0;
        for (double s : data)
            peak = std::max(peak, std::fabs(s));
        const size_t chiffEnd = looped ? prefixLength : total;
        for (size_t n = 0; n < chiffEnd; ++n) {
            const double time = static_cast<double>(n) / rate;
            double env = std::exp(-time / t.chiffDecay);
            // A straight fade on top of the decay brings the noise to nothing at the loop start;
            // noise inside the loop would be heard repeating.
            if (looped)
                env *= 1.0 - static_cast<double>(n) / chiffEnd;
            data[n] += filter.Band(random.Signed()) * env * t.chiffGain * peak * 3.0;
        }
    }
    Normalize(data, t.peakDb);
    out.data = std::move(data);
    out.rate = rate;
    out.loop = looped;
    out.loopStart = prefixLength;
    out.loopEnd = total;
}

// Shared by both kinds of instrument. Returns false when the key isn't a tracker setting, so the
// caller can try its other reader.
bool ReadTrackerLine(const Line& line, Instrument& inst)
{
    const std::string& key = line.words[0];
    auto value = [&](size_t i) { return ParseNumber(line.Word(i, "value"), line); };
    if (key == "envelope") {
        for (size_t i = 1; i < line.words.size(); ++i) {
            std::string word = line.words[i];
            if (!word.empty() && word.back() == '*') {
                // Word 0 is the key, so word i holds point i - 1: in "envelope 0:1 0.1:0.6*" the
                // star marks point 1.
                inst.sustainPoint = static_cast<int>(i - 1);
                word.pop_back();
            }
            const auto p = ParsePair(word, line);
            // Equal times are refused too, so each point lies strictly after the one before.
            if (!inst.envelope.empty() && p.first <= inst.envelope.back().time)
                line.Fail("envelope times must grow");
            inst.envelope.push_back({p.first, std::clamp(p.second, 0.0, 1.0)});
        }
        if (inst.envelope.empty() || inst.envelope.front().time != 0.0)
            line.Fail("an envelope starts at time 0");
        // Twelve is what WriteXm has room for; WriteIt could hold 25.
        if (inst.envelope.size() > 12)
            line.Fail("an envelope has at most 12 points");
    } else if (key == "fadeout") {
        inst.fadeout = value(1);
    } else if (key == "vibrato") {
        const auto parts = Split(line.Word(1, "rate:cents[:sweep]"), ':');
        if (parts.size() < 2 || parts.size() > 3)
            line.Fail("vibrato is rate:cents[:sweep]");
        inst.vibratoRate = ParseNumber(parts[0], line);
        inst.vibratoCents = ParseNumber(parts[1], line);
        inst.vibratoSweep = parts.size() == 3 ? ParseNumber(parts[2], line) : 0.0;
    } else if (key == "volume") {
        inst.volume = value(1);
    } else if (key == "pan") {
        inst.pan = std::clamp(value(1), -1.0, 1.0);
    } else {
        return false;
    }
    return true;
}

}  // namespace

Instrument ReadInstrument(const std::string& path, const std::string& name)
{
    const std::vector<Line> lines = ReadLines(path);
    // The emptiness test must come first, as the others index the first line.
    if (lines.empty() || lines[0].words[0] != "kind" || lines[0].words.size() != 2)
        throw SourceError(path + ": the first line must be 'kind tone' or 'kind layers'");
    const std::string kind = lines[0].words[1];
    Instrument inst;
    inst.name = name;
    if (kind == "tone") {
        ToneRecipe tone;
        for (size_t i = 1; i < lines.size(); ++i)
            if (!ReadTrackerLine(lines[i], inst) && !ReadToneLine(lines[i], tone))
                lines[i].Fail("unknown setting '" + lines[i].words[0] + "'");
        RenderTone(tone, inst);
    } else if (kind == "layers") {
        SoundRecipe recipe;
        int baseNote = 60;
        for (size_t i = 1; i < lines.size(); ++i) {
            const Line& line = lines[i];
            // Handled here because neither reader below gets a base note for a layered sound; in a
            // tone it belongs to ReadToneLine.
            if (line.words[0] == "base") {
                if (!ParseNoteName(line.Word(1, "note"), baseNote))
                    line.Fail("'" + line.words[1] + "' is not a note");
            } else if (!ReadTrackerLine(line, inst) && !ReadRecipeLine(line, recipe)) {
                line.Fail("unknown setting '" + line.words[0] + "'");
            }
        }
        if (recipe.length <= 0 || recipe.layers.empty())
            throw SourceError(path + ": a layered instrument needs a length and layers");
        // Nothing sets the loop fields on this path, so a layered sound keeps its default of no
        // loop.
        inst.data = RenderSound(recipe);
        inst.rate = recipe.rate;
        // This only tells the writers which pitch the sample has; the sound isn't transposed.
        // Without a base line it is note 60.
        inst.baseFrequency = NoteFrequency(baseNote);
    } else {
        lines[0].Fail("unknown kind '" + kind + "'");
    }
    return inst;
}

}  // namespace audio
