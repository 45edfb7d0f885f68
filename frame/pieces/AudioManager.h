#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace menus {

// The one sound-effect player of the run: survives scene changes; a later copy destroys its own object.
// Effects overlap one another on its own audio source.
class AudioManager : public engine::Component {
public:
    // Settings.
    bool muteSFX = false;  // forces the volume to 0 every frame
    float sfxVolume = 1.0f;

    engine::Ref<engine::AudioSource> sfxAudio;

    // The surviving player, or nullptr when none has been made.
    static AudioManager* Instance();

    // Plays the clip once at sfxVolume, on top of what still sounds.
    void PlaySFXClip(const std::shared_ptr<engine::AudioClip>& clip);
    // The same at `pitch`; the source's pitch comes back after the clip's length (real time).
    void PlaySFXClip(const std::shared_ptr<engine::AudioClip>& clip, float pitch);
    void Mute(bool mute);

    void Awake() override;
    void Update() override;

private:
    float restorePitch_ = 1.0f;
    float restoreIn_ = -1.0f;
};

}  // namespace menus
