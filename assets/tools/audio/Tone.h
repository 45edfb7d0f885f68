#pragma once

#include <string>
#include <vector>

#include "assets/tools/audio/Dsp.h"
#include "assets/tools/audio/Text.h"

namespace synth {

// How one note sounds: shared by effect layers and song instruments.
struct Timbre {
    Wave wave = Wave::Sine;
    Adsr envelope;
    double gain = 1.0;
    double pitch = 0.0;          // Hz; a fixed pitch (drums) wins over the note's
    bool linearGlide = false;    // otherwise glides are exponential (even in pitch)
    double vibratoRate = 0.0;    // Hz
    double vibratoDepth = 0.0;   // semitones
    double vibratoDelay = 0.0;   // seconds before the vibrato fades in
    double dropSemitones = 0.0;  // pitch starts this much higher and falls back ...
    double dropTime = 0.02;      // ... with this time constant (kicks, pops, boings)
    FilterType filter = FilterType::None;
    double cutoffFrom = 2000.0;
    double cutoffTo = 2000.0;  // reached when the gate closes
    double q = 0.707;
    double fmRatio = 2.0;
    double fmIndexFrom = 0.0;
    double fmIndexTo = 0.0;
    double fmTime = 0.2;       // time constant of the index's fall
    double detuneCents = 0.0;  // a second oscillator this far sharp, for warmth
    double noiseMix = 0.0;     // white noise mixed before the filter (breath, splashes)
    double brightness = 0.5;   // pluck: how bright the string's first moment is

    // Sets one named parameter from its values; false when the name is unknown.
    bool Set(const Line& line, const std::string& name, const std::vector<std::string>& values);
};

// One note to render with a timbre.
struct ToneRequest {
    double fromHz = 440.0;
    double toHz = 440.0;  // glide target, reached when the gate closes
    double gate = 0.2;    // seconds the note is held
    double velocity = 1.0;
    char vowel = 'a';       // Wave::Voice: a e i o u
    bool consonant = true;  // Wave::Voice: open the syllable from closed lips
    uint64_t seed = 1;
};

// Renders the note, release included, as mono samples at kSampleRate.
std::vector<double> RenderTone(const Timbre& timbre, const ToneRequest& request);

}  // namespace synth
