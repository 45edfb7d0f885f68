#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

// Our own generator so that every platform and library version renders the same noise.
class Rng {
public:
    explicit Rng(uint64_t seed);
    double Uniform();  // [0, 1)
    double Bipolar();  // [-1, 1)

private:
    uint64_t state_;
};

enum class Wave { Sine, Triangle, Square, Saw, Noise, Fm, Pluck, Voice };

// Returns false for an unknown name.
bool ParseWave(const std::string& name, Wave& wave);

// One oscillator; saw and square are band-limited (PolyBLEP) so high notes stay soft instead of buzzy.
class Oscillator {
public:
    explicit Oscillator(uint64_t seed) : rng_(seed) {}
    // fmRatio and fmIndex matter only for Wave::Fm.
    double Next(Wave wave, double hz, double fmRatio = 1.0, double fmIndex = 0.0);

private:
    double phase_ = 0.0;
    double modPhase_ = 0.0;
    Rng rng_;
};

enum class FilterType { None, Lowpass, Bandpass, Highpass };

bool ParseFilterType(const std::string& name, FilterType& type);

// Topology-preserving state-variable filter: stays stable while its cutoff sweeps.
class Svf {
public:
    double Process(FilterType type, double in, double cutoffHz, double q);

private:
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

// Plucked string (Karplus-Strong) tuned with a fractional all-pass so high notes stay in tune.
class Pluck {
public:
    Pluck(double hz, double brightness, uint64_t seed);
    double Next();

private:
    std::vector<double> line_;
    size_t at_ = 0;
    double allpass_ = 0.0;
    double lastIn_ = 0.0;
    double lastOut_ = 0.0;
    double damping_ = 0.996;
};

// A small Freeverb-style room: parallel damped combs then series all-passes, two decorrelated channels.
class Reverb {
public:
    explicit Reverb(double roomSize = 0.82, double damping = 0.35);
    std::array<double, 2> Process(double in);

private:
    struct Comb {
        std::vector<double> line;
        size_t at = 0;
        double store = 0.0;
    };
    struct Allpass {
        std::vector<double> line;
        size_t at = 0;
    };
    std::array<std::vector<Comb>, 2> combs_;
    std::array<std::vector<Allpass>, 2> allpasses_;
    double feedback_;
    double damping_;
};

// Attack / decay / sustain / release with a release curve that lands exactly on zero.
struct Adsr {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.8;
    double release = 0.1;

    // Level at time t after the start of a note whose gate closes at gate seconds.
    double Level(double t, double gate) const;
    double Length(double gate) const { return gate + release; }

private:
    double Held(double t) const;
};

}  // namespace synth
