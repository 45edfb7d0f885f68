#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A clip's samples read a piece at a time, for a sound too long to hold whole.
class SampleStream {
public:
    virtual ~SampleStream() = default;
    // Up to `frames` sample frames, channels interleaved, into `out`; answers how many (0 at the end or
    // on damaged data).
    virtual int Read(float* out, int frames) = 0;
    // Moves to this sample frame; false when the stream cannot.
    virtual bool Seek(std::int64_t frame) = 0;
};

// Where a clip's samples come from when they are not in memory: its file, decoded when first played.
class SampleSource {
public:
    virtual ~SampleSource() = default;
    // The samples, channels interleaved; empty when they cannot be decoded.
    virtual std::vector<float> Decode() = 0;
    // A stream of the same samples from their start, or null when this source cannot stream.
    virtual std::unique_ptr<SampleStream> Open() { return nullptr; }
};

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

    // A clip whose samples are decoded from source when first asked for, of this many sample frames.
    static std::shared_ptr<AudioClip> Deferred(std::string name, int channels, int frequency,
                                               std::int64_t frames, std::shared_ptr<SampleSource> source);

    float length() const { return length_; }
    // Samples in memory or a source to decode them from.
    bool hasSamples() const { return !samples_.empty() || source_ != nullptr; }
    // Decodes from the source first when the samples are not in memory.
    const std::vector<float>& samples() const;
    // True when samples() would have to decode first.
    bool decodesOnDemand() const { return samples_.empty() && source_ != nullptr; }
    // The samples as a stream from the start, when they are not in memory and the source can stream.
    std::unique_ptr<SampleStream> OpenStream() const;
    bool samplesInMemory() const { return !samples_.empty(); }
    // Lets the samples in memory go once the sound device has its own copy; only a clip with a source
    // does (it decodes them again when asked).
    void ReleaseSamples();
    // Sample frames (one sample per channel each); 0 without samples.
    int sampleFrames() const;

private:
    float length_ = 0.0f;
    std::int64_t frames_ = 0;
    mutable std::vector<float> samples_;
    std::shared_ptr<SampleSource> source_;
};

}  // namespace engine
