// SPDX-License-Identifier: GPL-3.0-or-later
// Music scores: the text from which a module is written.
//
//   title Menu                 format it|xm
//   tempo 104                  beats per minute
//   rows_per_beat 4            a beat is always 24 ticks: 4 rows of 6 ticks
//   beats_per_bar 4            mix 48 (the .it mixing volume)
//   instrument NAME FILE [volume=v] [pan=p]    FILE.ins in the instruments folder
//   track NAME INSTRUMENT [channels=n] [volume=0..64] [range=c3:c5] [pan=-1..1]
//         [style=pad | chord:RHYTHM | arp:RHYTHM | bass:RHYTHM] [voices=n]
//   rhythm NAME ITEM:LEN ...   ITEM: iN chord tone N (i0 = lowest of the
//         voicing, higher N climb by octaves), x whole chord, dN bass degree
//         (d1 d3 d5 d7 d8 ...), a approach to the next chord's bass, r rest,
//         ~ hold; + or - after an item moves it an octave up or down
//   kit NAME                   followed by: drum LETTER INSTRUMENT [volume=] [note=] [channel=]
//   groove NAME                followed by lines: LETTER grid (x hit, X accent,
//         o soft, R roll, . nothing)
//   section NAME bars=n [dyn=1.0] [tempo=t]
//     chords Dm:16 | Bb:16 ...      chord symbols with lengths in rows
//     TRACK [volume=..] [style=..] notes...   or '-' for silence
//     KIT groove groove*3 ...
//   song SECTION SECTION ...
//
// Notes: c5:4 (name, octave, length in rows; the length carries on), an
// octave left out means the one nearest the previous note, ' and , move an
// octave up or down; r rest, ~ hold; [c4 e g]:8 a chord; ! accent, ? soft,
// @40 a volume; ( ... )*2 repeats; | checks that a bar ends there.
// Every note takes a light metric accent: the first beat of a bar full,
// other beats and the notes between them a little softer (accompaniment and
// drums a little more so).
#pragma once

#include "Module.h"

#include <string>

namespace audio {

struct ScoreResult {
    Song song;
    std::string format;  // "it" or "xm"
};

ScoreResult CompileScore(const std::string& path, const std::string& instrumentFolder);

}  // namespace audio
