#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays clips from a scene object. This side keeps the playback state (what plays, for how long);
// the installed AudioOutput, if any, makes the sound. Playback runs on real time, at `pitch` speed.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    // 0 silent .. 1 full; the output clamps.
    float volume = 1.0f;
    // Playback speed and pitch together: 2 plays twice as fast and an octave up.
    float pitch = 1.0f;
    // The mixer multiplies volume by it; another part lowers a source through it (speech ducks the
    // music) without touching the volume its owner sets.
    float gainScale = 1.0f;
    // Silences the source without stopping it.
    bool mute = false;
    bool loop = false;
    // Play the clip when the component starts.
    bool playOnAwake = false;

    // Starts the clip from the beginning (restarts it when playing). Nothing without a clip.
    void Play();
    // Silences the source: the clip and any one-shots.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `oneShot` once on top, at volume * volumeScale, leaving the clip alone. Nothing for null.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

    // True while the clip plays (not paused) or a one-shot is still sounding.
    bool isPlaying() const { return playing_ || !oneShots_.empty(); }
    bool isPaused() const { return paused_; }
    // Seconds into the clip.
    float time() const { return time_; }
    void SetTime(float seconds);

    // The clip of the latest Play or PlayOneShot, and how many there were: what a test asks of a
    // source when no sound is heard.
    const std::shared_ptr<AudioClip>& lastPlayedClip() const { return lastPlayed_; }
    int playCount() const { return playCount_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float remaining;
    };

    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    std::vector<OneShot> oneShots_;
    std::shared_ptr<AudioClip> lastPlayed_;
    int playCount_ = 0;
};

}  // namespace engine
