// SPDX-License-Identifier: GPL-3.0-or-later
// Instruments for the music modules: a sample made by our synthesizer plus
// the tracker settings that play it (volume envelope, fade-out, vibrato,
// volume, panning).
//
// An instrument file starts with "kind tone" or "kind layers".
//
// kind tone: an additive tone, sampled at one note and looped seamlessly.
// Every frequency is a whole multiple of 1/loop seconds, so the loop joins
// without a click; an unlooped prefix holds the attack.
//   rate 22050  base c4  loop 0.5  prefix 0.2  (loop 0: one-shot of 'length')
//   wave saw|square|triangle|sine  harmonics 40  maxfreq 8000
//   partials ratio:amp ...          (instead of wave; inharmonic allowed)
//   cutoff 3000  slope 12           spectral low-pass, dB per octave
//   bright 4:0.05                   cutoff x (1 + 4 e^(-t/0.05)) at the attack
//   voices 3  detune 8              detuned copies, spread in cents
//   decay 0.4  tilt 0.6             partial decay time, shorter for higher partials
//   stretch 0.0004                  piano-like inharmonicity
//   attack 0.005  tremolo 4:0.3  formants f:gain:width ...  chiff gain:decay:freq
//   seed 5  peak -1
// kind layers: a one-shot sound recipe (see Sound.h), e.g. a drum;
//   "base c4" tells the pitch it sounds at when it has one.
// Tracker settings, for both kinds:
//   envelope t:v t:v* ...  (seconds:level 0..1; '*' marks the sustain point)
//   fadeout 0.3  vibrato rate:cents[:sweep]  volume 0.8  pan -0.2
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

struct EnvelopePoint {
    double time = 0.0;   // seconds from the note's start
    double level = 0.0;  // 0..1
};

struct Instrument {
    std::string name;
    // The sample.
    std::vector<double> data;
    int rate = 22050;
    double baseFrequency = 261.6255653;  // the pitch recorded in the sample
    bool loop = false;
    size_t loopStart = 0, loopEnd = 0;
    // How the tracker plays it.
    std::vector<EnvelopePoint> envelope;
    int sustainPoint = -1;
    double fadeout = 0.0;  // seconds from full to silent after note-off
    double vibratoRate = 0.0, vibratoCents = 0.0, vibratoSweep = 0.0;
    double volume = 1.0;
    double pan = 0.0;  // -1 left .. 1 right
};

Instrument ReadInstrument(const std::string& path, const std::string& name);

}  // namespace audio
