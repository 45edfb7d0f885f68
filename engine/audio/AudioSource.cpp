/*
 * Keeps the playback state of a scene object's sound and holds the one output pointer that sources
 * report to. Play, Stop, Pause, UnPause and PlayOneShot change the state first and then tell the
 * output, so the output sees the new values when it reads the source back. Update moves the clip's
 * clock and the one-shots forward on its own; nothing is reported to the output when they run out.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

AudioOutput*& Output() {
    static AudioOutput* output = nullptr;
    return output;
}

}  // namespace

AudioOutput* SetAudioOutput(AudioOutput* output) {
    return std::exchange(Output(), output);
}

AudioOutput* GetAudioOutput() {
    return Output();
}

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    time_ = 0.0f;
    lastPlayed_ = clip;
    ++playCount_;
    if (AudioOutput* out = Output()) out->Play(*this);
}

void AudioSource::Stop() {
    // Read before the fields are reset, so stopping an idle source makes no call to the output.
    const bool wasActive = playing_ || paused_ || !oneShots_.empty();
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
    oneShots_.clear();
    if (wasActive) {
        if (AudioOutput* out = Output()) out->Stop(*this);
    }
}

void AudioSource::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
    if (AudioOutput* out = Output()) out->Pause(*this);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    playing_ = true;
    if (AudioOutput* out = Output()) out->UnPause(*this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    oneShots_.push_back(OneShot{oneShot, oneShot->length()});
    lastPlayed_ = oneShot;
    ++playCount_;
    if (AudioOutput* out = Output()) out->PlayOneShot(*this, oneShot, volumeScale);
}

void AudioSource::SetTime(float seconds) {
    // Without a clip the range shrinks to zero and the time stays at 0.
    const float length = clip ? clip->length() : 0.0f;
    time_ = std::clamp(seconds, 0.0f, length);
}

void AudioSource::Start() {
    if (playOnAwake && !playing_) Play();
}

void AudioSource::Update() {
    const float advance = Time::unscaledDeltaTime() * std::fabs(pitch);
    if (playing_) {
        const float length = clip ? clip->length() : 0.0f;
        time_ += advance;
        if (time_ >= length) {
            if (loop && length > 0.0f) {
                // Keeps the overshoot: a 4 s clip that reaches 4.2 s goes on from 0.2 s.
                time_ = std::fmod(time_, length);
            } else {
                // The output ends the sound by itself; only the state follows.
                playing_ = false;
                time_ = 0.0f;
            }
        }
    }
    for (OneShot& shot : oneShots_) shot.remaining -= advance;
    std::erase_if(oneShots_, [](const OneShot& shot) { return shot.remaining <= 0.0f; });
}

void AudioSource::OnDestroy() {
    if (AudioOutput* out = Output()) out->Release(*this);
}

}  // namespace engine
