// SPDX-License-Identifier: GPL-3.0-or-later
// Sound recipes: a sound is a sum of layers (an oscillator or a noise, shaped
// by an envelope, filters and saturation), optionally repeated or scattered
// in time with random variation, then echoed, reverberated, freed of any DC
// offset and normalized.
//
// Recipe text, one setting per line:
//   rate 44100            sample rate
//   length 0.8            seconds
//   peak -1               normalize the loudest sample to this dBFS
//   seed 3                seed of every random choice
//   highpass 40 / lowpass 9000   master filters (Hz)
//   echo delay=0.12 feedback=0.3 mix=0.25
//   reverb mix=0.2 size=0.6 damp=0.4 predelay=0.01
//   fadeout 0.05          linear fade over the last seconds
//   layer WAVE key=value ...
// Waves: sine triangle saw square pulse noise pink brown dust.
// Layer keys: at dur gain(dB) freq=a[:b] glide width vibrato=rate:cents
//   attack hold decay release env=t:v,t:v,... am=rate:depth
//   lowpass=f[:f2...] highpass=... bandpass=... (a path of cutoffs) q poles=2|4 drive
//   density (dust impulses per second)
//   repeat every jitter | scatter over   (instances)
//   vary_freq vary_gain vary_filter      (per instance)
//   shape=t:v,...    loudness across the instances' time span
#pragma once

#include "Text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

struct FilterStage {
    enum Kind { LowPass, HighPass, BandPass } kind = LowPass;
    // Cutoff path: evenly spaced over the layer, swept geometrically between points.
    std::vector<double> path;
    double At(double fraction) const;
};

struct Layer {
    int line = 0;
    std::string wave = "sine";
    double at = 0.0, dur = 0.1, gainDb = 0.0;
    double freqFrom = 440.0, freqTo = 440.0, glide = 0.0, width = 0.5;
    double vibratoRate = 0.0, vibratoCents = 0.0;
    double attack = 0.001, hold = 0.0, decay = 0.0, release = 0.005;
    std::vector<std::pair<double, double>> env;
    double amRate = 0.0, amDepth = 0.0;
    std::vector<FilterStage> filters;
    double q = 0.707;
    int poles = 2;
    double drive = 0.0;
    double density = 100.0;
    int repeat = 1;
    double every = 0.1, jitter = 0.0;
    int scatter = 0;
    double over = 0.0;
    double varyFreq = 1.0, varyGainDb = 0.0, varyFilter = 1.0;
    std::vector<std::pair<double, double>> shape;
};

struct SoundRecipe {
    int rate = 44100;
    double length = 0.0;
    double peakDb = -1.0;
    uint64_t seed = 1;
    double highpass = 0.0, lowpass = 0.0;
    double echoDelay = 0.0, echoFeedback = 0.0, echoMix = 0.0;
    double reverbMix = 0.0, reverbSize = 0.5, reverbDamp = 0.5, reverbPredelay = 0.0;
    double fadeout = 0.0;
    std::vector<Layer> layers;
};

// Reads one recipe line into the recipe. Returns false when the line's
// first word is not a recipe setting (the caller may know it).
bool ReadRecipeLine(const Line& line, SoundRecipe& recipe);

SoundRecipe ReadSoundRecipe(const std::string& path);

// The finished sound, normalized, as floating-point samples.
std::vector<double> RenderSound(const SoundRecipe& recipe);

}  // namespace audio
