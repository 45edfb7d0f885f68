#pragma once

#include <vector>

namespace synth {

// Interleaved samples of one clip.
struct Clip {
    int channels = 1;
    std::vector<float> samples;
};

// Loudness as gated RMS in dBFS: the mean power of the 50 ms blocks that are not near-silent
// (absolute gate -60 dBFS, relative gate 20 dB below the mean of the blocks left). Short effects
// are mostly sound and silence; gating keeps the silent tail from making them seem quiet.
double GatedRmsDb(const Clip& clip);

double PeakDb(const Clip& clip);

// Scales the clip to the loudness target, then lower if that would push its peak above the ceiling.
void Normalise(Clip& clip, double loudnessDb, double ceilingDb);

}  // namespace synth
