#pragma once

#include <string>
#include <vector>

#include "assets/tools/audio/Loudness.h"
#include "assets/tools/audio/Tone.h"

namespace synth {

// One note of an effect's little tune; a rest has no pitch.
struct EffectNote {
    double hz = 0.0;
    double length = 0.1;
    char vowel = 'a';
};

// A sound inside an effect: a held tone (optionally gliding) or a tune, repeated if asked.
struct EffectLayer {
    Timbre tone;
    double start = 0.0;
    double hold = 0.2;
    double fromHz = 440.0;
    double toHz = 440.0;
    std::vector<EffectNote> notes;  // when given, played one after another instead of the held tone
    double bendSemitones = 0.0;     // each note of a tune glides this far
    double legato = 1.0;            // share of each tune note's length that it is held
    int repeats = 1;
    double repeatEvery = 0.1;
    double repeatStepSemitones = 0.0;
    double repeatFade = 1.0;  // each repeat's level relative to the one before
};

struct Effect {
    double length = 0.5;
    double loudnessDb = -18.0;
    double ceilingDb = -1.5;
    std::vector<EffectLayer> layers;
};

Effect ParseEffect(const std::string& path);

// Mono, normalised to the effect's loudness and ceiling.
Clip RenderEffect(const Effect& effect);

}  // namespace synth
