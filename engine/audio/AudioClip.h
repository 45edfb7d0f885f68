#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound: its name and length, and optionally its samples (floats in [-1, 1], channels interleaved).
// The headless backend needs only the length. Handed around as std::shared_ptr<AudioClip>.
class AudioClip {
public:
    std::string name;
    int frequency = 44100;
    int channels = 1;

    // A clip known only by its length (negative lengths count as 0).
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds);
    // A clip from samples; its length follows from their count, channels and frequency. Channels and
    // frequency below 1 count as 1.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int frequency);

    float length() const { return length_; }
    bool hasSamples() const { return !samples_.empty(); }
    const std::vector<float>& samples() const { return samples_; }
    // Sample frames (one sample per channel each); 0 without samples.
    int sampleFrames() const;

private:
    float length_ = 0.0f;
    std::vector<float> samples_;
};

}  // namespace engine
