/*
 * Builds up a timbre from named settings and renders single notes with it. Each successful
 * Timbre::Set changes one setting and checks limits that RenderTone relies on for its divisions
 * and powers. RenderTone works sample by sample: it finds the pitch, takes a sample from the
 * plucked string or the oscillators, mixes in noise, shapes vowels, filters, and scales by
 * envelope, gain and velocity. The sound sources and filters are created before that loop because
 * their state runs on from one sample to the next.
 */
#include "assets/tools/audio/Tone.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace synth {

namespace {

// The index counts from zero but the message from one: "vibrato" with a single value reports
// "missing value 2".
double Number(const Line& line, const std::vector<std::string>& values, size_t at) {
    if (at >= values.size()) Fail(line, "missing value " + std::to_string(at + 1));
    return ToNumber(line, values[at]);
}

double NumberOr(const Line& line, const std::vector<std::string>& values, size_t at, double fallback) {
    return at < values.size() ? ToNumber(line, values[at]) : fallback;
}

// The two arrays go together by index: gain[f] is the level of the band centred on hz[f].
struct Formants {
    std::array<double, 3> hz;
    std::array<double, 3> gain;
};

// Vowel formants lifted a little above an adult's, which is what makes the babble sound small and cute.
Formants VowelFormants(char vowel) {
    constexpr double kLift = 1.2;
    Formants f{};
    switch (vowel) {
        case 'e':
            f = {{550, 2100, 2900}, {1.0, 0.5, 0.25}};
            break;
        case 'i':
            f = {{330, 2500, 3300}, {1.0, 0.45, 0.3}};
            break;
        case 'o':
            f = {{500, 900, 2700}, {1.0, 0.6, 0.15}};
            break;
        case 'u':
            f = {{360, 800, 2500}, {1.0, 0.4, 0.1}};
            break;
        default:
            f = {{800, 1300, 2800}, {1.0, 0.7, 0.25}};
            break;
    }
    for (double& hz : f.hz) hz *= kLift;
    return f;
}

}  // namespace

bool Timbre::Set(const Line& line, const std::string& name, const std::vector<std::string>& values) {
    // A value too many is a mistake of the author (often two settings on one line), never ignored.
    static const std::pair<const char*, size_t> kMostValues[] = {
        {"wave", 1},   {"attack", 1}, {"decay", 1},  {"sustain", 1}, {"release", 1},
        {"gain", 1},   {"pitch", 1},  {"glide", 1},  {"vibrato", 3}, {"drop", 2},
        {"filter", 4}, {"fm", 4},     {"detune", 1}, {"noise", 1},   {"brightness", 1}};
    // A name missing from the table passes this loop unchecked, so a new setting needs an entry
    // here as well as a branch below, or its surplus values go unnoticed.
    for (const auto& [known, most] : kMostValues)
        if (name == known && values.size() > most)
            Fail(line, name + " takes at most " + std::to_string(most) + " values");
    if (name == "wave") {
        if (values.empty() || !ParseWave(values[0], wave)) Fail(line, "unknown wave");
    } else if (name == "attack") {
        envelope.attack = Number(line, values, 0);
    } else if (name == "decay") {
        envelope.decay = Number(line, values, 0);
    } else if (name == "sustain") {
        envelope.sustain = Number(line, values, 0);
    } else if (name == "release") {
        envelope.release = Number(line, values, 0);
    } else if (name == "gain") {
        gain = Number(line, values, 0);
    } else if (name == "pitch") {
        pitch = Number(line, values, 0);
    } else if (name == "glide") {
        if (values.empty() || (values[0] != "lin" && values[0] != "exp")) Fail(line, "glide is lin or exp");
        linearGlide = values[0] == "lin";
    } else if (name == "vibrato") {
        vibratoRate = Number(line, values, 0);
        vibratoDepth = Number(line, values, 1);
        vibratoDelay = NumberOr(line, values, 2, 0.0);
    } else if (name == "drop") {
        dropSemitones = Number(line, values, 0);
        dropTime = NumberOr(line, values, 1, dropTime);
    } else if (name == "filter") {
        if (values.empty() || !ParseFilterType(values[0], filter)) Fail(line, "unknown filter");
        cutoffFrom = NumberOr(line, values, 1, cutoffFrom);
        // The fallback is the start cutoff just assigned, not the old cutoffTo, so giving one
        // cutoff of 800 keeps the filter at 800 throughout. An omitted q keeps its earlier value.
        cutoffTo = NumberOr(line, values, 2, cutoffFrom);
        q = NumberOr(line, values, 3, q);
    } else if (name == "fm") {
        fmRatio = Number(line, values, 0);
        fmIndexFrom = Number(line, values, 1);
        fmIndexTo = NumberOr(line, values, 2, fmIndexFrom);
        fmTime = NumberOr(line, values, 3, fmTime);
    } else if (name == "detune") {
        detuneCents = Number(line, values, 0);
    } else if (name == "noise") {
        noiseMix = Number(line, values, 0);
    } else if (name == "brightness") {
        brightness = Number(line, values, 0);
    } else {
        return false;
    }
    // The checks run after the assignment, so when Fail throws, the rejected value is already
    // stored. RenderTone divides by both time constants and by cutoffFrom, hence zero is refused.
    if (cutoffFrom <= 0.0 || cutoffTo <= 0.0 || fmTime <= 0.0 || dropTime <= 0.0)
        Fail(line, "cutoffs and time constants must be positive");
    if (envelope.attack < 0 || envelope.decay < 0 || envelope.release < 0 || envelope.sustain < 0 ||
        envelope.sustain > 1)
        Fail(line, "envelope times must not be negative and sustain is 0..1");
    return true;
}

std::vector<double> RenderTone(const Timbre& timbre, const ToneRequest& request) {
    const double length = timbre.envelope.Length(request.gate);
    const size_t count = static_cast<size_t>(std::ceil(length * kSampleRate));
    std::vector<double> out(count, 0.0);
    const double fromHz = timbre.pitch > 0.0 ? timbre.pitch : request.fromHz;
    const double toHz = timbre.pitch > 0.0 ? timbre.pitch : request.toHz;

    Oscillator main(request.seed);
    Oscillator second(request.seed + 7919);
    Oscillator noise(request.seed + 104729);
    Pluck pluck(fromHz, timbre.brightness, request.seed);
    Svf filter;
    Svf filterSecond;
    std::array<Svf, 3> formantFilters;
    const Formants formants = VowelFormants(request.vowel);
    const double detune = std::pow(2.0, timbre.detuneCents / 1200.0);

    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Progress through the gate from 0 to 1, staying at 1 through the release. A gate of zero
        // starts at 1, which avoids dividing by it.
        const double held = request.gate > 0.0 ? std::min(t / request.gate, 1.0) : 1.0;
        // Halfway from 220 to 880 Hz the linear glide is at 550 and the exponential one at 440,
        // equally many semitones from both ends. The exponential form needs both frequencies above
        // zero.
        double hz =
            timbre.linearGlide ? fromHz + (toHz - fromHz) * held : fromHz * std::pow(toHz / fromHz, held);
        double semitones = 0.0;
        if (timbre.vibratoDepth > 0.0) {
            // With a delay of 0.2 s the depth is zero until 0.2 s, then climbs to full at 0.4 s:
            // the fade lasts as long as the delay.
            double fadeIn =
                timbre.vibratoDelay > 0.0 ? std::clamp(t / timbre.vibratoDelay - 1.0, 0.0, 1.0) : 1.0;
            semitones += fadeIn * timbre.vibratoDepth * std::sin(2.0 * kPi * timbre.vibratoRate * t);
        }
        if (timbre.dropSemitones != 0.0) semitones += timbre.dropSemitones * std::exp(-t / timbre.dropTime);
        hz *= std::pow(2.0, semitones / 12.0);

        // After one fmTime about 37% of the gap to fmIndexTo is left. Unlike the glide, this fall
        // does not depend on the gate.
        const double index =
            timbre.fmIndexTo + (timbre.fmIndexFrom - timbre.fmIndexTo) * std::exp(-t / timbre.fmTime);
        double sample = 0.0;
        if (timbre.wave == Wave::Pluck) {
            // The string got its pitch once, from fromHz, so glide, vibrato, drop, detune and FM
            // have no effect on this wave.
            sample = pluck.Next();
        } else {
            sample = main.Next(timbre.wave, hz, timbre.fmRatio, index);
            if (timbre.detuneCents != 0.0)
                sample = 0.5 * (sample + second.Next(timbre.wave, hz * detune, timbre.fmRatio, index));
        }
        if (timbre.noiseMix > 0.0)
            sample = (1.0 - timbre.noiseMix) * sample + timbre.noiseMix * noise.Next(Wave::Noise, hz);

        if (timbre.wave == Wave::Voice) {
            // Lips opening: the first two formants start low and rise, which reads as "b" or "w".
            double open = request.consonant ? 0.55 + 0.45 * std::min(t / 0.045, 1.0) : 1.0;
            double voiced = 0.0;
            for (size_t f = 0; f < formantFilters.size(); ++f) {
                // For the vowel 'a' the first band is lifted to 960 Hz; with a consonant it starts
                // at 528 and arrives after 45 ms. The third band stays put.
                double centre = formants.hz[f] * (f < 2 ? open : 1.0);
                voiced +=
                    formants.gain[f] * formantFilters[f].Process(FilterType::Bandpass, sample, centre, 6.0);
            }
            sample = voiced;
        }

        // Moves by equal ratios: from 4000 to 1000 Hz it passes 2000 halfway through the gate,
        // then rests at 1000 during the release.
        const double cutoff = timbre.cutoffFrom * std::pow(timbre.cutoffTo / timbre.cutoffFrom, held);
        sample = filter.Process(timbre.filter, sample, cutoff, timbre.q);
        // One band-pass stage leaves too much hiss on noise; two make the band soft and round.
        if (timbre.filter == FilterType::Bandpass)
            sample = filterSecond.Process(timbre.filter, sample, cutoff, timbre.q);
        out[i] = sample * timbre.envelope.Level(t, request.gate) * timbre.gain * request.velocity;
    }
    return out;
}

}  // namespace synth
