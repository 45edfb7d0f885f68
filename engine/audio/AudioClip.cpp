/*
 * Builds sound clips from a bare length, from samples in memory, or from a source that decodes
 * later. A deferred clip relies on its declared frame count until samples() fills the cache, and
 * ReleaseSamples returns it to that state.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->length_ = std::max(lengthSeconds, 0.0f);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = std::max(channels, 1);
    clip->frequency = std::max(frequency, 1);
    clip->samples_ = std::move(samples);
    // Samples, channels and frequency must be set by now, as sampleFrames divides by the channel
    // count.
    clip->length_ = static_cast<float>(clip->sampleFrames()) / static_cast<float>(clip->frequency);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, int channels, int frequency,
                                               std::int64_t frames, std::shared_ptr<SampleSource> source) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels = std::max(channels, 1);
    clip->frequency = std::max(frequency, 1);
    clip->frames_ = std::max<std::int64_t>(frames, 0);
    clip->source_ = std::move(source);
    // Divided as double because float cannot hold every frame count above 16,777,216 exactly.
    clip->length_ = static_cast<float>(static_cast<double>(clip->frames_) / clip->frequency);
    return clip;
}

const std::vector<float>& AudioClip::samples() const {
    // An empty decode result is not remembered, so the next call decodes again.
    if (samples_.empty() && source_) samples_ = source_->Decode();
    return samples_;
}

std::unique_ptr<SampleStream> AudioClip::OpenStream() const {
    if (!samples_.empty() || !source_) return nullptr;
    return source_->Open();
}

void AudioClip::ReleaseSamples() {
    // Swapping with a temporary frees the storage, where clear() would keep the capacity.
    if (source_) std::vector<float>().swap(samples_);
}

int AudioClip::sampleFrames() const {
    if (samples_.empty() && source_) return static_cast<int>(frames_);
    // An incomplete last frame is dropped: 5 samples in 2 channels make 2 frames.
    return static_cast<int>(samples_.size() / static_cast<size_t>(channels));
}

}  // namespace engine
