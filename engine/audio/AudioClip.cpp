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
    clip->length_ = static_cast<float>(clip->sampleFrames()) / static_cast<float>(clip->frequency);
    return clip;
}

int AudioClip::sampleFrames() const {
    return static_cast<int>(samples_.size() / static_cast<size_t>(channels));
}

}  // namespace engine
