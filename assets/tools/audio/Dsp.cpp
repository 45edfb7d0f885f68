/*
 * Generates and shapes sound one sample at a time at a fixed rate, from raw waveforms to
 * filtering, plucked strings, room reverb and envelope levels. Oscillators, filters, strings and
 * reverbs carry state from call to call, so one object must serve one continuous signal and be
 * called once per sample in order. Randomness comes from a seeded generator, which drives the
 * noise wave and fills the plucked string, so equal seeds repeat exactly. The envelope is the
 * exception: it keeps no running state and can be asked for any time directly.
 */
#include "assets/tools/audio/Dsp.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace synth {

// The shifts and xors in Uniform can never leave a zero state, so the one seed that scrambles to
// zero is moved to 1.
Rng::Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    if (state_ == 0) state_ = 1;
}

double Rng::Uniform() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the
    // largest result stays just below 1.
    return static_cast<double>(state_ >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::Bipolar() {
    return 2.0 * Uniform() - 1.0;
}

bool ParseWave(const std::string& name, Wave& wave) {
    static const std::pair<const char*, Wave> kNames[] = {
        {"sine", Wave::Sine},   {"triangle", Wave::Triangle}, {"square", Wave::Square},
        {"saw", Wave::Saw},     {"noise", Wave::Noise},       {"fm", Wave::Fm},
        {"pluck", Wave::Pluck}, {"voice", Wave::Voice}};
    for (const auto& [text, value] : kNames) {
        if (name == text) {
            wave = value;
            return true;
        }
    }
    return false;
}

namespace {

// Correction for a jump at phase 0, nonzero only within one step dt on either side. It nears +1
// just before the wrap and is -1 at t = 0, so subtracting it puts a saw at 0 in mid-jump.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Wrap(double phase) {
    return phase - std::floor(phase);
}

}  // namespace

double Oscillator::Next(Wave wave, double hz, double fmRatio, double fmIndex) {
    // Staying below half a cycle per sample keeps PolyBlep's two correction windows from
    // overlapping.
    double dt = std::min(hz / kSampleRate, 0.49);
    double p = phase_;
    double out = 0.0;
    switch (wave) {
        case Wave::Sine:
        case Wave::Pluck:
            out = std::sin(2.0 * kPi * p);
            break;
        case Wave::Triangle:
            out = 4.0 * std::fabs(p - 0.5) - 1.0;
            break;
        case Wave::Square:
            // The square rises at phase 0 and falls at 0.5; shifting the phase by half a cycle
            // lines the second correction up with the fall.
            out = (p < 0.5 ? 1.0 : -1.0) + PolyBlep(p, dt) - PolyBlep(Wrap(p + 0.5), dt);
            break;
        case Wave::Saw:
        case Wave::Voice:
            out = 2.0 * p - 1.0 - PolyBlep(p, dt);
            break;
        case Wave::Noise:
            out = rng_.Bipolar();
            break;
        case Wave::Fm:
            out = std::sin(2.0 * kPi * p + fmIndex * std::sin(2.0 * kPi * modPhase_));
            // The modulator needs its own phase: one derived from the wrapped carrier phase would
            // jump at each wrap when fmRatio is not whole.
            modPhase_ = Wrap(modPhase_ + dt * fmRatio);
            break;
    }
    phase_ = Wrap(p + dt);
    return out;
}

bool ParseFilterType(const std::string& name, FilterType& type) {
    if (name == "lowpass")
        type = FilterType::Lowpass;
    else if (name == "bandpass")
        type = FilterType::Bandpass;
    else if (name == "highpass")
        type = FilterType::Highpass;
    else if (name == "none")
        type = FilterType::None;
    else
        return false;
    return true;
}

double Svf::Process(FilterType type, double in, double cutoffHz, double q) {
    // Returns before the integrator states are touched, so they stay frozen while the filter is
    // off.
    if (type == FilterType::None) return in;
    // The upper clamp keeps the tangent's argument well short of pi/2, where g would blow up.
    double g = std::tan(kPi * std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate) / kSampleRate);
    double k = 1.0 / std::max(q, 0.05);
    double a1 = 1.0 / (1.0 + g * (g + k));
    double a2 = g * a1;
    double a3 = g * a2;
    double v3 = in - ic2_;
    double v1 = a1 * ic1_ + a2 * v3;
    double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (type) {
        case FilterType::Lowpass:
            return v2;
        case FilterType::Bandpass:
            return v1 * k;  // unity gain at the centre, whatever the q
        case FilterType::Highpass:
            return in - k * v1 - v2;
        case FilterType::None:
            break;
    }
    return in;
}

Pluck::Pluck(double hz, double brightness, uint64_t seed) {
    // The averaging filter delays by half a sample; the all-pass supplies the fraction left over.
    double delay = kSampleRate / std::max(hz, 20.0) - 0.5;
    // For 441 Hz the delay is 99.5, giving 99 whole samples, a fraction of 0.5 and a coefficient
    // of 1/3. Subtracting 0.1 keeps the fraction at 0.1 or more, unless the two-sample minimum
    // takes over.
    size_t whole = static_cast<size_t>(std::max(2.0, std::floor(delay - 0.1)));
    double fraction = delay - static_cast<double>(whole);
    allpass_ = (1.0 - fraction) / (1.0 + fraction);
    line_.resize(whole);
    Rng rng(seed);
    double smooth = 0.0;
    double keep = std::clamp(brightness, 0.05, 1.0);
    for (double& sample : line_) {
        // One-pole smoothing of the noise: brightness 1 leaves it untouched, lower values give a
        // duller pluck.
        smooth += keep * (rng.Bipolar() - smooth);
        sample = smooth;
    }
    double mean = 0.0;
    for (double sample : line_) mean += sample;
    mean /= static_cast<double>(line_.size());
    for (double& sample : line_) sample -= mean;  // no DC step when the note starts
}

// Returns the oldest sample and writes its averaged, slightly weakened and all-passed successor
// into the same slot, to be heard one trip round the line later. Averaging neighbours makes high
// partials die first.
double Pluck::Next() {
    double out = line_[at_];
    double next = line_[(at_ + 1) % line_.size()];
    double averaged = damping_ * 0.5 * (out + next);
    double tuned = allpass_ * averaged + lastIn_ - allpass_ * lastOut_;
    lastIn_ = averaged;
    lastOut_ = tuned;
    line_[at_] = tuned;
    at_ = (at_ + 1) % line_.size();
    return out;
}

// The second channel's lines are each 23 samples longer, such as 1139 against 1116, so the two
// sides differ. roomSize is the gain round each comb loop and must stay below 1 for the tail to
// die away.
Reverb::Reverb(double roomSize, double damping) : feedback_(roomSize), damping_(damping) {
    static constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491};
    static constexpr int kAllpasses[] = {556, 441, 341};
    static constexpr int kSpread = 23;
    for (int channel = 0; channel < 2; ++channel) {
        for (int length : kCombs)
            combs_[channel].push_back({std::vector<double>(length + channel * kSpread, 0.0), 0, 0.0});
        for (int length : kAllpasses)
            allpasses_[channel].push_back({std::vector<double>(length + channel * kSpread, 0.0), 0});
    }
}

// Returns only the reverberation: nothing is heard until the shortest comb line has gone round
// once, about 25 ms after the input.
std::array<double, 2> Reverb::Process(double in) {
    std::array<double, 2> out{};
    for (int channel = 0; channel < 2; ++channel) {
        double sum = 0.0;
        for (Comb& comb : combs_[channel]) {
            double delayed = comb.line[comb.at];
            // This low-pass sits inside the loop, so highs fade a little more on every pass;
            // larger damping darkens the tail faster.
            comb.store = delayed * (1.0 - damping_) + comb.store * damping_;
            comb.line[comb.at] = in + comb.store * feedback_;
            comb.at = (comb.at + 1) % comb.line.size();
            sum += delayed;
        }
        for (Allpass& allpass : allpasses_[channel]) {
            double delayed = allpass.line[allpass.at];
            allpass.line[allpass.at] = sum + delayed * 0.5;
            allpass.at = (allpass.at + 1) % allpass.line.size();
            sum = delayed - sum;
        }
        out[channel] = sum / static_cast<double>(combs_[channel].size());
    }
    return out;
}

// Level before release. Decay is a time constant, not a duration: with sustain 0.8, one decay time
// after the attack the level is about 0.87. A zero attack skips the division.
double Adsr::Held(double t) const {
    if (t < attack) {
        double x = t / attack;
        return x * (2.0 - x);  // eased, so soft attacks do not sound like a ramp
    }
    if (decay <= 0.0) return sustain;
    return sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
}

double Adsr::Level(double t, double gate) const {
    if (t < 0.0) return 0.0;
    if (t < gate) return Held(t);
    if (release <= 0.0 || t >= gate + release) return 0.0;
    // Release starts from the level reached at the gate, so a note let go during its attack does
    // not jump. Halfway through, a quarter of that level remains.
    double x = 1.0 - (t - gate) / release;
    return Held(gate) * x * x;
}

}  // namespace synth
