/*
 * Reads a sound effect from a text file and renders it to a single-channel clip. Parsing takes
 * file-wide settings first, then sends each following line to the most recently opened layer;
 * malformed input stops it with an error. Rendering turns every layer, repeat and note into a
 * separate tone request and adds the results into one buffer of the effect's fixed length. The
 * finished mix is faded at its end and then normalised to the requested loudness.
 */
#include "assets/tools/audio/Effect.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

// Tries the word as a note name first and only then as a number in hertz, which must be positive.
double ToHz(const Line& line, const std::string& word) {
    int midi = 0;
    if (ParseNoteName(word, midi)) return MidiToHz(midi);
    double hz = ToNumber(line, word);
    if (hz <= 0.0) Fail(line, "a pitch must be a note name or a positive frequency");
    return hz;
}

// "c5:0.12" or "c5:0.12:o" (a babble syllable) or "r:0.05".
EffectNote ParseEffectNote(const Line& line, const std::string& word) {
    auto parts = SplitList(word, ':');
    if (parts.size() < 2 || parts.size() > 3) Fail(line, "'" + word + "' is not pitch:seconds[:vowel]");
    EffectNote note;
    // A rest skips this, and RenderEffect sounds only notes whose hz is above zero.
    if (parts[0] != "r") note.hz = ToHz(line, parts[0]);
    note.length = ToNumber(line, parts[1]);
    if (note.length <= 0.0) Fail(line, "a note needs a positive length");
    if (parts.size() == 3) {
        // The size test runs first, so an empty vowel field fails before its first character is
        // read.
        if (parts[2].size() != 1 || std::string("aeiou").find(parts[2][0]) == std::string::npos)
            Fail(line, "a vowel is one of a e i o u");
        note.vowel = parts[2][0];
    }
    return note;
}

bool IsEnvelopeKey(const std::string& word) {
    return word == "attack" || word == "decay" || word == "sustain" || word == "release";
}

void SetLayerKey(const Line& line, EffectLayer& layer) {
    const std::string& key = line.words[0];
    // The envelope reads best on one line: "attack 0.01 decay 0.1 sustain 0.5 release 0.2".
    if (IsEnvelopeKey(key)) {
        // The words include the key itself, so complete pairs make an even count, as in "attack
        // 0.01 decay 0.1" with four. This also guarantees that i + 1 below is in range.
        if (line.words.size() % 2 != 0) Fail(line, "the envelope is written as name value pairs");
        for (size_t i = 0; i < line.words.size(); i += 2) {
            if (!IsEnvelopeKey(line.words[i]))
                Fail(line, "'" + line.words[i] + "' is not attack, decay, sustain or release");
            layer.tone.Set(line, line.words[i], {line.words[i + 1]});
        }
        return;
    }
    std::vector<std::string> values(line.words.begin() + 1, line.words.end());
    auto number = [&](size_t at) {
        if (at >= values.size()) Fail(line, key + " needs more values");
        return ToNumber(line, values[at]);
    };
    if (key == "start") {
        layer.start = number(0);
    } else if (key == "hold") {
        layer.hold = number(0);
    } else if (key == "tone") {
        if (values.empty()) Fail(line, "tone needs a pitch");
        layer.fromHz = ToHz(line, values[0]);
        // One pitch holds steady; a second makes the tone move from the first to it.
        layer.toHz = values.size() > 1 ? ToHz(line, values[1]) : layer.fromHz;
    } else if (key == "notes") {
        // Appends, so several notes lines in a layer join into one sequence.
        for (const std::string& word : values) layer.notes.push_back(ParseEffectNote(line, word));
    } else if (key == "bend") {
        layer.bendSemitones = number(0);
    } else if (key == "legato") {
        layer.legato = number(0);
        if (layer.legato <= 0.0) Fail(line, "legato must be positive");
    } else if (key == "repeat") {
        // The count is cut to a whole number before the check below: 2.9 gives 2 passes, while 0.5
        // becomes 0 and is rejected.
        layer.repeats = static_cast<int>(number(0));
        layer.repeatEvery = number(1);
        layer.repeatStepSemitones = values.size() > 2 ? number(2) : 0.0;
        layer.repeatFade = values.size() > 3 ? number(3) : 1.0;
        if (layer.repeats < 1) Fail(line, "repeat count must be at least 1");
    } else if (!layer.tone.Set(line, key, values)) {
        Fail(line, "unknown key '" + key + "'");
    }
}

// Adds to what is already there, so tones may overlap. Samples past the end of the mix are
// dropped; the buffer never grows.
void MixAt(std::vector<double>& mix, const std::vector<double>& tone, double start) {
    size_t offset = static_cast<size_t>(std::llround(start * kSampleRate));
    for (size_t i = 0; i < tone.size() && offset + i < mix.size(); ++i) mix[offset + i] += tone[i];
}

}  // namespace

Effect ParseEffect(const std::string& path) {
    Effect effect;
    for (const Line& line : ReadLines(path)) {
        const std::string& key = line.words[0];
        if (key == "layer") {
            // From here on every line belongs to a layer, so length and loudness must come before
            // the first one.
            effect.layers.emplace_back();
        } else if (!effect.layers.empty()) {
            SetLayerKey(line, effect.layers.back());
        } else if (key == "length" && line.words.size() == 2) {
            effect.length = ToNumber(line, line.words[1]);
        } else if (key == "loudness" && line.words.size() == 2) {
            effect.loudnessDb = ToNumber(line, line.words[1]);
        } else {
            Fail(line, "expected length, loudness or layer");
        }
    }
    if (effect.layers.empty()) throw SourceError(path + ": an effect needs at least one layer");
    if (effect.length <= 0.0) throw SourceError(path + ": length must be positive");
    return effect;
}

Clip RenderEffect(const Effect& effect) {
    std::vector<double> mix(static_cast<size_t>(std::llround(effect.length * kSampleRate)), 0.0);
    // Each sounded tone takes the next seed and rests take none. Adding a tone or changing the
    // layer order therefore changes the seeds of the tones after it.
    uint64_t seed = 1;
    for (const EffectLayer& layer : effect.layers) {
        for (int r = 0; r < layer.repeats; ++r) {
            double start = layer.start + r * layer.repeatEvery;
            // The step adds up over the passes: with 12 semitones they play at 1, 2 and 4 times
            // the written pitch.
            double shift = std::pow(2.0, r * layer.repeatStepSemitones / 12.0);
            ToneRequest request;
            // The first pass has full velocity; a fade of 0.5 then gives 0.5 and 0.25.
            request.velocity = std::pow(layer.repeatFade, r);
            // Without a note list, each pass is one tone gliding between the layer's own pitches;
            // bend and legato apply only to notes.
            if (layer.notes.empty()) {
                request.fromHz = layer.fromHz * shift;
                request.toHz = layer.toHz * shift;
                request.gate = layer.hold;
                request.seed = seed++;
                MixAt(mix, RenderTone(layer.tone, request), start);
                continue;
            }
            double at = start;
            for (const EffectNote& note : layer.notes) {
                if (note.hz > 0.0) {
                    request.fromHz = note.hz * shift;
                    request.toHz = request.fromHz * std::pow(2.0, layer.bendSemitones / 12.0);
                    // Legato scales how long a note is held, not when the next begins. A 0.12 s
                    // note at 0.5 is held for 0.06 s, and above 1 the gate runs into the next
                    // note.
                    request.gate = note.length * layer.legato;
                    request.vowel = note.vowel;
                    request.seed = seed++;
                    MixAt(mix, RenderTone(layer.tone, request), at);
                }
                // Rests move the time on too, which is what makes them gaps.
                at += note.length;
            }
        }
    }
    // A short fade on the last few milliseconds so a tail cut by the length never clicks.
    const size_t fade = std::min<size_t>(mix.size(), kSampleRate / 200);
    // Runs backwards from the last sample, which becomes exactly zero. The fade spans 220 samples,
    // or the whole mix if that is shorter.
    for (size_t i = 0; i < fade; ++i) mix[mix.size() - 1 - i] *= static_cast<double>(i) / fade;

    Clip clip;
    clip.channels = 1;
    clip.samples.assign(mix.begin(), mix.end());
    Normalise(clip, effect.loudnessDb, effect.ceilingDb);
    return clip;
}

}  // namespace synth
