// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sound.h"

#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {

// Turns recipe text into samples in two stages. Reading fills a SoundRecipe line by line; the
// point lists parsed here stay in time order, which Interpolate relies on. Rendering adds the
// instances of each layer into one buffer of the recipe's length, then passes the mix through the
// optional filters, echo and reverb, and finally through DC removal, a fade and normalisation.
// Randomness derives from the recipe seed and the layer's index, so reordering layers changes
// their random details.
std::vector<std::pair<double, double>> ParsePoints(const std::string& text, const Line& line)
{
    std::vector<std::pair<double, double>> points;
    for (const std::string& part : Split(text, ',')) {
        const auto p = ParsePair(part, line);
        // Equal times are allowed and make a step: with points (0, 0), (0.1, 0) and (0.1, 1) the
        // value jumps from 0 to 1 just after 0.1.
        if (!points.empty() && p.first < points.back().first)
            line.Fail("envelope times must not go back");
        points.push_back(p);
    }
    return points;
}

// Straight lines between points, with the first and last values held outside them. Points (0, 0)
// and (0.2, 1) give 0.25 at t = 0.05. An empty list gives 1.0, a neutral gain.
double Interpolate(const std::vector<std::pair<double, double>>& points, double t)
{
    if (points.empty())
        return 1.0;
    if (t <= points.front().first)
        return points.front().second;
    for (size_t i = 1; i < points.size(); ++i) {
        if (t <= points[i].first) {
            const auto& a = points[i - 1];
            const auto& b = points[i];
            const double span = b.first - a.first;
            return span <= 0 ? b.second : a.second + (b.second - a.second) * (t - a.first) / span;
        }
    }
    return points.back().second;
}

Layer ReadLayer(const Line& line)
{
    Layer layer;
    layer.line = line.number;
    layer.wave = line.Word(1, "wave");
    static const char* waves[] = {"sine", "triangle", "saw", "square", "pulse",
                                  "noise", "pink", "brown", "dust"};
    if (std::find(std::begin(waves), std::end(waves), layer.wave) == std::end(waves))
        line.Fail("unknown wave '" + layer.wave + "'");
    Options o(line, 2);
    layer.at = o.Number("at", 0.0);
    layer.dur = o.Number("dur", 0.1);
    layer.gainDb = o.Number("gain", 0.0);
    const auto freq = o.Pair("freq", {440.0, 440.0});
    layer.freqFrom = freq.first;
    layer.freqTo = freq.second;
    layer.glide = o.Number("glide", 0.0);
    layer.width = o.Number("width", 0.5);
    const auto vib = o.Pair("vibrato", {0.0, 0.0});
    layer.vibratoRate = vib.first;
    layer.vibratoCents = vib.second;
    layer.attack = o.Number("attack", 0.001);
    layer.hold = o.Number("hold", 0.0);
    layer.decay = o.Number("decay", 0.0);
    layer.release = o.Number("release", 0.005);
    if (o.Has("env"))
        layer.env = ParsePoints(o.Text("env", ""), line);
    const auto am = o.Pair("am", {0.0, 0.0});
    layer.amRate = am.first;
    layer.amDepth = am.second;
    // Filters run in the order of this table, not in the order written on the layer line.
    const struct {
        const char* key;
        FilterStage::Kind kind;
    } filterKeys[] = {{"highpass", FilterStage::HighPass},
                      {"lowpass", FilterStage::LowPass},
                      {"bandpass", FilterStage::BandPass}};
    for (const auto& fk : filterKeys) {
        if (o.Has(fk.key)) {
            FilterStage stage;
            stage.kind = fk.kind;
            for (const std::string& part : Split(o.Text(fk.key, ""), ':')) {
                // FilterStage::At divides neighbouring cutoffs and raises the ratio to a power, so
                // zero or negative values cannot be used.
                const double f = ParseNumber(part, line);
                if (f <= 0)
                    line.Fail("a cutoff must be positive");
                stage.path.push_back(f);
            }
            layer.filters.push_back(stage);
        }
    }
    layer.q = o.Number("q", 0.707);
    // Each Svf supplies two poles, so RenderInstance runs poles / 2 of them per filter.
    layer.poles = o.Int("poles", 2);
    if (layer.poles != 2 && layer.poles != 4)
        line.Fail("poles must be 2 or 4");
    layer.drive = o.Number("drive", 0.0);
    layer.density = o.Number("density", 100.0);
    layer.repeat = o.Int("repeat", 1);
    layer.every = o.Number("every", 0.1);
    layer.jitter = o.Number("jitter", 0.0);
    layer.scatter = o.Int("scatter", 0);
    layer.over = o.Number("over", 0.0);
    layer.varyFreq = o.Number("vary_freq", 1.0);
    layer.varyGainDb = o.Number("vary_gain", 0.0);
    layer.varyFilter = o.Number("vary_filter", 1.0);
    if (o.Has("shape"))
        layer.shape = ParsePoints(o.Text("shape", ""), line);
    o.Finish();
    // RenderInstance divides by dur to place the frequency and cutoff sweeps.
    if (layer.dur <= 0)
        line.Fail("dur must be positive");
    // A ratio of 1 means no variation. RenderSound tests for values above 1, so a smaller one
    // would be silently ignored.
    if (layer.varyFreq < 1.0 || layer.varyFilter < 1.0)
        line.Fail("vary_freq and vary_filter are ratios of at least 1");
    return layer;
}

// Polynomial band-limited step, to take the edges off saw and square waves.
double PolyBlep(double t, double dt)
{
    // Just after the edge the correction rises from -1 to 0. With dt = 0.01, t = 0.005 becomes 0.5
    // and gives -0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // In the last step before the edge it rises from 0 to 1: t = 0.995 becomes -0.5 and gives
    // 0.25.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Renders one instance of a layer, starting at sample 'start' of the output.
void RenderInstance(const Layer& layer, int rate, Noise& random, double freqScale,
                    double filterScale, double gain, size_t start, std::vector<double>& out)
{
    const size_t count = static_cast<size_t>(layer.dur * rate);
    const double dt = 1.0 / rate;
    // One filter state per stage and pole pair, kept across samples: two stages of 4 poles need
    // four.
    std::vector<Svf> filters(layer.filters.size() * (layer.poles / 2));
    // Saw, square and pulse keep this random phase, so overlapping instances do not line up. The
    // draw is made for every wave, so moving it would shift the random sequence the noise waves
    // read.
    double phase = random.Uniform();
    if (layer.wave == "sine")
        phase = 0.0;  // a sine from zero starts without a click
    else if (layer.wave == "triangle")
        phase = 0.75;  // so does a triangle from its zero crossing
    double pink[7] = {0, 0, 0, 0, 0, 0, 0};
    double brown = 0.0;
    // An instance running past the end of the output is cut off, and one starting beyond it adds
    // nothing.
    for (size_t i = 0; i < count && start + i < out.size(); ++i) {
        const double t = i * dt;
        // Frequency: an exponential approach (glide) or a geometric sweep.
        double freq;
        // With glide, the distance to freqTo shrinks to about 37% every glide seconds: 440 to 220
        // Hz is near 301 Hz after one. Otherwise freqTo is reached at dur, and 440 to 110 Hz
        // passes 220 Hz halfway.
        if (layer.glide > 0)
            freq = layer.freqTo + (layer.freqFrom - layer.freqTo) * std::exp(-t / layer.glide);
        else
            freq = layer.freqFrom * std::pow(layer.freqTo / layer.freqFrom, t / layer.dur);
        freq *= freqScale;
        if (layer.vibratoRate > 0)
            freq *= std::pow(2.0, layer.vibratoCents / 1200.0 *
                                      std::sin(2 * kPi * layer.vibratoRate * t));
        // Half a cycle per sample is the Nyquist limit; a larger step would also make the two
        // PolyBlep regions overlap.
        const double step = std::min(freq * dt, 0.5);
        double x = 0.0;
        if (layer.wave == "sine") {
            x = SineTable(phase);
        } else if (layer.wave == "triangle") {
            // Harmonics fall off as 1/h^2, so the plain shape hardly aliases.
            x = 4.0 * std::fabs(phase - 0.5) - 1.0;
        } else if (layer.wave == "saw") {
            // At phase 0 this gives -1 + 1 = 0, the middle of the jump from 1 down to -1.
            x = 2.0 * phase - 1.0 - PolyBlep(phase, step);
        } else if (layer.wave == "square" || layer.wave == "pulse") {
            const double w = layer.wave == "square" ? 0.5 : std::clamp(layer.width, 0.05, 0.95);
            x = phase < w ? 1.0 : -1.0;
            x += PolyBlep(phase, step);
            // Shifts the phase so that the falling edge at w lands on 0, where PolyBlep expects an
            // edge. It is subtracted because this edge goes down.
            x -= PolyBlep(std::fmod(phase + 1.0 - w, 1.0), step);
        } else if (layer.wave == "noise") {
            x = random.Signed();
        } else if (layer.wave == "pink") {
            const double w = random.Signed();
            // Six leaky sums of the same white sample, with memories of different lengths,
            // together tilt the flat spectrum to roughly -3 dB per octave.
            pink[0] = 0.99886 * pink[0] + w * 0.0555179;
            pink[1] = 0.99332 * pink[1] + w * 0.0750759;
            pink[2] = 0.96900 * pink[2] + w * 0.1538520;
            pink[3] = 0.86650 * pink[3] + w * 0.3104856;
            pink[4] = 0.55000 * pink[4] + w * 0.5329522;
            pink[5] = -0.7616 * pink[5] - w * 0.0168980;
            x = (pink[0] + pink[1] + pink[2] + pink[3] + pink[4] + pink[5] + pink[6] + w * 0.5362) * 0.2;
            // Stored after the sum, so the next sample reads a value one sample old.
            pink[6] = w * 0.115926;
        } else if (layer.wave == "brown") {
            // The 0.995 leak pulls the running sum back towards zero, so it cannot drift without
            // bound.
            brown = brown * 0.995 + random.Signed() * 0.1;
            x = brown * 2.0;
        } else if (layer.wave == "dust") {
            // Density is the average number of clicks per second at any rate: 100 at 44100 Hz is a
            // chance of about 0.0023 per sample.
            x = random.Uniform() < layer.density * dt ? random.Signed() * 2.0 : 0.0;
        }
        phase += step;
        phase -= std::floor(phase);

        // Filters, each swept geometrically across the layer.
        size_t f = 0;
        for (const FilterStage& stage : layer.filters) {
            const double cutoff = stage.At(t / layer.dur) * filterScale;
            // f keeps counting across stages, so no two passes share a filter state.
            for (int p = 0; p < layer.poles / 2; ++p, ++f) {
                // Coefficients follow the sweep every 16 samples to save work. Sample 0 is
                // included, so each filter is set before its first use.
                if (i % 16 == 0)
                    filters[f].Set(cutoff, layer.q, rate);
                switch (stage.kind) {
                case FilterStage::LowPass: x = filters[f].Low(x); break;
                case FilterStage::HighPass: x = filters[f].High(x); break;
                case FilterStage::BandPass: x = filters[f].Band(x); break;
                }
            }
        }
        // The divisor keeps an input of 1 at 1 while quieter samples are raised: with drive 2, 0.5
        // becomes about 0.79.
        if (layer.drive > 0)
            x = std::tanh(layer.drive * x) / std::tanh(layer.drive);

        // Amplitude envelope.
        double amp;
        // An env list replaces attack, hold and decay, but release and am still apply.
        if (!layer.env.empty()) {
            amp = Interpolate(layer.env, t);
        } else {
            amp = layer.attack > 0 ? std::min(1.0, t / layer.attack) : 1.0;
            // Decay is a time constant counted from the end of the hold: attack 0.01, hold 0.05
            // and decay 0.1 leave about 37% at t = 0.16.
            const double after = t - layer.attack - layer.hold;
            if (layer.decay > 0 && after > 0)
                amp *= std::exp(-after / layer.decay);
        }
        // The release lies inside dur: dur 0.1 with release 0.02 starts fading at 0.08.
        const double remaining = layer.dur - t;
        if (layer.release > 0 && remaining < layer.release)
            amp *= std::max(0.0, remaining / layer.release);
        // Starts at full level and dips to 1 - amDepth, so a depth of 0.5 swings between 1 and
        // 0.5.
        if (layer.amRate > 0)
            amp *= 1.0 - layer.amDepth * 0.5 * (1.0 - std::cos(2 * kPi * layer.amRate * t));
        out[start + i] += x * amp * gain;
    }
}

}  // namespace

// Spaces the cutoffs evenly over the layer and moves geometrically between them: 400, 1600, 800 at
// fraction 0.25 gives 800. The path must hold at least one cutoff.
double FilterStage::At(double fraction) const
{
    if (path.size() == 1)
        return path[0];
    const double pos = std::clamp(fraction, 0.0, 1.0) * (path.size() - 1);
    // The cap keeps path[i + 1] in range at fraction 1, where the last segment then yields the
    // last cutoff.
    const size_t i = std::min(static_cast<size_t>(pos), path.size() - 2);
    return path[i] * std::pow(path[i + 1] / path[i], pos - i);
}

// Returns false for an unknown keyword instead of failing, leaving that decision to the caller.
// Repeated settings overwrite earlier ones, while layers accumulate.
bool ReadRecipeLine(const Line& line, SoundRecipe& recipe)
{
    const std::string& key = line.words[0];
    auto value = [&](size_t i) { return ParseNumber(line.Word(i, "value"), line); };
    if (key == "rate") {
        recipe.rate = static_cast<int>(value(1));
        if (recipe.rate < 8000 || recipe.rate > 96000)
            line.Fail("rate out of range");
    } else if (key == "length") {
        recipe.length = value(1);
    } else if (key == "peak") {
        recipe.peakDb = value(1);
    } else if (key == "seed") {
        recipe.seed = static_cast<uint64_t>(value(1));
    } else if (key == "highpass") {
        recipe.highpass = value(1);
    } else if (key == "lowpass") {
        recipe.lowpass = value(1);
    } else if (key == "fadeout") {
        recipe.fadeout = value(1);
    } else if (key == "echo") {
        // Mix defaults to 0.3 here, so an echo line without a mix still turns the effect on;
        // reverb works likewise.
        Options o(line, 1);
        recipe.echoDelay = o.Number("delay", 0.1);
        recipe.echoFeedback = o.Number("feedback", 0.3);
        recipe.echoMix = o.Number("mix", 0.3);
        o.Finish();
    } else if (key == "reverb") {
        Options o(line, 1);
        recipe.reverbMix = o.Number("mix", 0.2);
        recipe.reverbSize = o.Number("size", 0.5);
        recipe.reverbDamp = o.Number("damp", 0.5);
        recipe.reverbPredelay = o.Number("predelay", 0.0);
        o.Finish();
    } else if (key == "layer") {
        recipe.layers.push_back(ReadLayer(line));
    } else {
        return false;
    }
    return true;
}

SoundRecipe ReadSoundRecipe(const std::string& path)
{
    SoundRecipe recipe;
    for (const Line& line : ReadLines(path))
        if (!ReadRecipeLine(line, recipe))
            line.Fail("unknown setting '" + line.words[0] + "'");
    // Checked after the last line because settings may come in any order.
    if (recipe.length <= 0)
        throw SourceError(path + ": no length");
    if (recipe.layers.empty())
        throw SourceError(path + ": no layer");
    return recipe;
}

std::vector<double> RenderSound(const SoundRecipe& recipe)
{
    const int rate = recipe.rate;
    std::vector<double> out(static_cast<size_t>(recipe.length * rate), 0.0);
    for (size_t l = 0; l < recipe.layers.size(); ++l) {
        const Layer& layer = recipe.layers[l];
        // A generator per layer keeps changes to one layer's options from disturbing the random
        // details of the others.
        Noise random(recipe.seed * 1000003ull + l * 7919ull + 17);
        // Instance start times, relative to the layer's start.
        std::vector<double> times;
        // Scatter takes the place of repeat, every and jitter.
        if (layer.scatter > 0) {
            for (int i = 0; i < layer.scatter; ++i)
                times.push_back(random.Uniform() * layer.over);
        } else {
            // The clamp stops jitter from moving an instance before the layer's start.
            for (int i = 0; i < layer.repeat; ++i)
                times.push_back(std::max(0.0, i * layer.every + random.Signed() * layer.jitter));
        }
        for (double time : times) {
            double freqScale = 1.0, filterScale = 1.0, gainDb = layer.gainDb;
            // Drawn on a log scale, so a ratio of 2 varies evenly in pitch between half and
            // double. Gain variation below only lowers the level.
            if (layer.varyFreq > 1.0)
                freqScale = std::exp(random.Signed() * std::log(layer.varyFreq));
            if (layer.varyFilter > 1.0)
                filterScale = std::exp(random.Signed() * std::log(layer.varyFilter));
            if (layer.varyGainDb > 0)
                gainDb -= random.Uniform() * layer.varyGainDb;
            double gain = DbToGain(gainDb);
            // Shape is read once at the instance's start time and scales the whole instance,
            // unlike env, which runs within it.
            if (!layer.shape.empty())
                gain *= Interpolate(layer.shape, time);
            // With its own generator, an instance can use any number of draws without shifting the
            // instances after it.
            Noise instanceRandom(random.Next());
            RenderInstance(layer, rate, instanceRandom, freqScale, filterScale, gain,
                           static_cast<size_t>((layer.at + time) * rate), out);
        }
    }
    if (recipe.highpass > 0) {
        Svf filter;
        filter.Set(recipe.highpass, 0.707, rate);
        for (double& s : out)
            s = filter.High(s);
    }
    if (recipe.lowpass > 0) {
        Svf filter;
        filter.Set(recipe.lowpass, 0.707, rate);
        for (double& s : out)
            s = filter.Low(s);
    }
    // Echo comes before reverb, so the repeats are reverberated too.
    if (recipe.echoMix > 0)
        Echo(out, rate, recipe.echoDelay, recipe.echoFeedback, recipe.echoMix);
    if (recipe.reverbMix > 0)
        Reverb(out, rate, recipe.reverbMix, recipe.reverbSize, recipe.reverbDamp,
               recipe.reverbPredelay);
    RemoveDc(out, rate);
    // A few milliseconds of fade at the very end at least, so no sound stops on a click.
    const double fade = std::max(recipe.fadeout, 0.003);
    const size_t fadeCount = std::min(out.size(), static_cast<size_t>(fade * rate));
    // Counts back from the end, so the very last sample is multiplied by 0.
    for (size_t i = 0; i < fadeCount; ++i)
        out[out.size() - 1 - i] *= static_cast<double>(i) / fadeCount;
    // Comes last so that the level is set on the finished, faded sound.
    Normalize(out, recipe.peakDb);
    return out;
}

}  // namespace audio
