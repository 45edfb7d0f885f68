#pragma once

#include <memory>

namespace engine {

class AudioClip;
class AudioSource;

// Where sources send their sound: the mixing backend. Sources call it when playback starts, stops,
// pauses or resumes and when they go away; between calls the backend reads each playing source's
// public fields (volume, pitch, mute, loop) every frame. With no output installed (the headless
// backend) sources only keep their own playback state.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // The source's clip starts at the source's time().
    virtual void Play(AudioSource& source) = 0;
    // Everything the source plays ends, one-shots included.
    virtual void Stop(AudioSource& source) = 0;
    virtual void Pause(AudioSource& source) = 0;
    virtual void UnPause(AudioSource& source) = 0;
    // Mixed on top of whatever the source plays.
    virtual void PlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip,
                             float volumeScale) = 0;
    // The source is being destroyed: forget it.
    virtual void Release(AudioSource& source) = 0;
};

// Installs the output and returns the previous one; null removes it. The caller keeps ownership.
AudioOutput* SetAudioOutput(AudioOutput* output);
AudioOutput* GetAudioOutput();

}  // namespace engine
