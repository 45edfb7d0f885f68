/*
 * Measures a clip's loudness and peak in decibels and scales it in place. Normalise takes both
 * measurements before it touches a sample, then applies one gain to the whole clip, so the balance
 * between channels and the dynamics stay as they were.
 */
#include "assets/tools/audio/Loudness.h"

#include <algorithm>
#include <cmath>

#include "assets/tools/audio/Dsp.h"

namespace synth {

namespace {

double ToDb(double power) {
    // The floor keeps silence finite: zero power reads as -200 dB rather than minus infinity, so
    // later subtractions still give a number.
    return 10.0 * std::log10(std::max(power, 1e-20));
}

}  // namespace

double GatedRmsDb(const Clip& clip) {
    const size_t frames = clip.samples.size() / static_cast<size_t>(clip.channels);
    const size_t block = kSampleRate / 20;
    std::vector<double> powers;
    for (size_t start = 0; start < frames; start += block) {
        size_t end = std::min(frames, start + block);
        double sum = 0.0;
        for (size_t i = start * clip.channels; i < end * clip.channels; ++i)
            sum += double(clip.samples[i]) * clip.samples[i];
        // The last block may be shorter, so it is divided by its own sample count and not by the
        // full block size.
        powers.push_back(sum / static_cast<double>((end - start) * clip.channels));
    }
    auto gatedMean = [&](double gateDb) {
        double sum = 0.0;
        size_t kept = 0;
        for (double power : powers) {
            if (ToDb(power) > gateDb) {
                sum += power;
                ++kept;
            }
        }
        return kept ? sum / static_cast<double>(kept) : 0.0;
    };
    // Two passes: the first mean sets the level from which the second gate hangs. A first mean of
    // -20 dB, for instance, drops blocks at or below -40 dB from the result.
    double absolute = gatedMean(-60.0);
    return ToDb(gatedMean(ToDb(absolute) - 20.0));
}

double PeakDb(const Clip& clip) {
    double peak = 0.0;
    for (float sample : clip.samples) peak = std::max(peak, double(std::fabs(sample)));
    return 20.0 * std::log10(std::max(peak, 1e-10));
}

void Normalise(Clip& clip, double loudnessDb, double ceilingDb) {
    // The smaller gain wins. With a target of -18 and a measured -30 the loudness asks for +12 dB,
    // but a peak at -6 under a ceiling of -1.5 allows only +4.5, so the clip ends up quieter than
    // its target.
    double gainDb = std::min(loudnessDb - GatedRmsDb(clip), ceilingDb - PeakDb(clip));
    float gain = static_cast<float>(std::pow(10.0, gainDb / 20.0));
    for (float& sample : clip.samples) sample *= gain;
}

}  // namespace synth
