#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine::audio::openal {

class OpenAlOutput;

// The game's sound on OpenAL Soft. Opening it opens the default output device (or the named one),
// installs itself as the engine's AudioOutput and follows every playing source's volume, pitch (kept
// within 0.5 to 4), mute and loop each frame from the runtime's draw point. When no device opens (a
// machine without sound), one line is logged and sources play silently: nothing is installed and
// AudioSource keeps its own state, as on the headless backend.
class AudioDevice {
public:
    // `runtime` may be null: then call Update once per frame yourself.
    explicit AudioDevice(Runtime* runtime, const char* deviceName = nullptr);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // A real device is open (the OpenAL null backend counts: it mixes, unheard).
    bool opened() const { return output_ != nullptr; }
    // The device OpenAL reports, empty when none opened.
    const std::string& deviceName() const { return deviceName_; }
    // Hands the sources' settings to the mixer and frees finished voices.
    void Update();
    // OpenAL sources playing now: each playing clip and each sounding one-shot.
    int playingVoices() const;

    // What the mixer was told for each voice (read back from OpenAL), for checks and diagnostics.
    struct VoiceState {
        bool oneShot = false;
        bool playing = false;
        bool looping = false;
        float gain = 0.0f;
        float pitch = 0.0f;
    };
    std::vector<VoiceState> voices() const;

private:
    std::unique_ptr<OpenAlOutput> output_;
    std::string deviceName_;
    Runtime* runtime_ = nullptr;
    Runtime::HookId hook_ = 0;
};

}  // namespace engine::audio::openal
