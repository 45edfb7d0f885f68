#include "frame/pieces/AudioManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"

namespace menus {

AudioManager* AudioManager::Instance() {
    return engine::SingleInstance<AudioManager>();
}

void AudioManager::Awake() {
    if (!engine::KeepSingleInstance(*this)) return;
    sfxAudio = GetComponent<engine::AudioSource>();
}

void AudioManager::PlaySFXClip(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource* out = sfxAudio.get();
    if (out == nullptr || !clip) return;
    out->volume = sfxVolume;
    out->PlayOneShot(clip);
}

void AudioManager::PlaySFXClip(const std::shared_ptr<engine::AudioClip>& clip, float pitch) {
    engine::AudioSource* out = sfxAudio.get();
    if (out == nullptr || !clip) return;
    // A pitch still pending from an earlier clip is the one to come back to.
    if (restoreIn_ < 0.0f) restorePitch_ = out->pitch;
    out->pitch = pitch;
    out->PlayOneShot(clip);
    restoreIn_ = clip->length();
}

void AudioManager::Mute(bool mute) {
    if (auto* out = sfxAudio.get()) out->mute = mute;
}

// The pitch comes back here rather than through a scene task, so a scene change cannot strand it.
void AudioManager::Update() {
    engine::AudioSource* out = sfxAudio.get();
    if (out == nullptr) return;
    if (muteSFX) out->volume = 0.0f;
    if (restoreIn_ >= 0.0f) {
        restoreIn_ -= engine::Time::unscaledDeltaTime();
        if (restoreIn_ < 0.0f) out->pitch = restorePitch_;
    }
}

}  // namespace menus
