#include "engine/audio/openal/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace engine::audio::openal {

namespace {

// Sounding at once: enough for music plus a busy moment of effects; the oldest one-shot gives way.
constexpr std::size_t kMaxVoices = 32;

}  // namespace

class OpenAlOutput : public AudioOutput {
public:
    OpenAlOutput(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
    ~OpenAlOutput() override {
        for (Voice& v : voices_) {
            alSourceStop(v.source);
            alDeleteSources(1, &v.source);
        }
        for (ALuint s : free_) alDeleteSources(1, &s);
        for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    void Play(AudioSource& source) override {
        Voice* voice = MainVoice(source, true);
        if (!voice) return;
        alSourceStop(voice->source);
        alSourcei(voice->source, AL_BUFFER, 0);
        voice->clip = source.clip;
        const ALuint buffer = BufferFor(source.clip);
        if (buffer == 0) return;
        alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(buffer));
        Apply(*voice, source);
        alSourcef(voice->source, AL_SEC_OFFSET, source.time());
        alSourcePlay(voice->source);
    }

    void Stop(AudioSource& source) override {
        ForEachOf(source, [](Voice& v) { alSourceStop(v.source); });
        ReleaseOneShots(source);
    }

    void Pause(AudioSource& source) override {
        ForEachOf(source, [](Voice& v) {
            ALint state = 0;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) alSourcePause(v.source);
        });
    }

    void UnPause(AudioSource& source) override {
        ForEachOf(source, [](Voice& v) {
            ALint state = 0;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            if (state == AL_PAUSED) alSourcePlay(v.source);
        });
    }

    void PlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip,
                     float volumeScale) override {
        const ALuint buffer = BufferFor(clip);
        if (buffer == 0) return;
        Voice* voice = NewVoice(source, true);
        if (!voice) return;
        voice->clip = clip;
        voice->volumeScale = volumeScale;
        alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(buffer));
        Apply(*voice, source);
        alSourcePlay(voice->source);
    }

    void Release(AudioSource& source) override {
        AudioSource* owner = &source;
        for (std::size_t k = voices_.size(); k-- > 0;) {
            if (voices_[k].ownerPointer == owner) Free(k);
        }
    }

    void Update() {
        for (std::size_t k = voices_.size(); k-- > 0;) {
            Voice& v = voices_[k];
            AudioSource* owner = v.owner.get();
            if (!owner) {
                Free(k);
                continue;
            }
            if (v.oneShot) {
                ALint state = 0;
                alGetSourcei(v.source, AL_SOURCE_STATE, &state);
                if (state == AL_STOPPED) {
                    Free(k);
                    continue;
                }
            }
            Apply(v, *owner);
        }
        // Buffers of clips nobody holds any more.
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.id);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    int Playing() const {
        int count = 0;
        for (const Voice& v : voices_) {
            ALint state = 0;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) ++count;
        }
        return count;
    }

    std::vector<AudioDevice::VoiceState> States() const {
        std::vector<AudioDevice::VoiceState> states;
        for (const Voice& v : voices_) {
            AudioDevice::VoiceState state;
            state.oneShot = v.oneShot;
            ALint value = 0;
            alGetSourcei(v.source, AL_SOURCE_STATE, &value);
            state.playing = value == AL_PLAYING;
            alGetSourcei(v.source, AL_LOOPING, &value);
            state.looping = value == AL_TRUE;
            alGetSourcef(v.source, AL_GAIN, &state.gain);
            alGetSourcef(v.source, AL_PITCH, &state.pitch);
            states.push_back(state);
        }
        return states;
    }

private:
    struct Voice {
        ALuint source = 0;
        Ref<AudioSource> owner;
        // Only compared, never followed: Release names the source by address.
        const AudioSource* ownerPointer = nullptr;
        bool oneShot = false;
        float volumeScale = 1.0f;
        std::shared_ptr<AudioClip> clip;
    };
    struct Buffer {
        ALuint id = 0;
        std::weak_ptr<AudioClip> clip;
    };

    template <class Fn>
    void ForEachOf(AudioSource& source, Fn&& fn) {
        for (Voice& v : voices_) {
            if (v.ownerPointer == &source) fn(v);
        }
    }

    void Apply(Voice& v, const AudioSource& owner) {
        const float gain = owner.mute ? 0.0f : std::clamp(owner.volume * v.volumeScale, 0.0f, 1.0f);
        alSourcef(v.source, AL_GAIN, gain);
        alSourcef(v.source, AL_PITCH, std::clamp(owner.pitch, 0.5f, 4.0f));
        alSourcei(v.source, AL_LOOPING, !v.oneShot && owner.loop ? AL_TRUE : AL_FALSE);
    }

    Voice* MainVoice(AudioSource& source, bool create) {
        for (Voice& v : voices_) {
            if (v.ownerPointer == &source && !v.oneShot) return &v;
        }
        return create ? NewVoice(source, false) : nullptr;
    }

    Voice* NewVoice(AudioSource& source, bool oneShot) {
        if (voices_.size() >= kMaxVoices) {
            auto oldest =
                std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.oneShot; });
            if (oldest == voices_.end()) return nullptr;
            Free(static_cast<std::size_t>(oldest - voices_.begin()));
        }
        ALuint id = 0;
        if (!free_.empty()) {
            id = free_.back();
            free_.pop_back();
        } else {
            alGetError();
            alGenSources(1, &id);
            if (alGetError() != AL_NO_ERROR) return nullptr;
            // Every sound is heard as is: no position, no distance.
            alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
            alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
        }
        Voice voice;
        voice.source = id;
        voice.owner = Ref<AudioSource>(&source);
        voice.ownerPointer = &source;
        voice.oneShot = oneShot;
        voices_.push_back(std::move(voice));
        return &voices_.back();
    }

    void Free(std::size_t index) {
        Voice& v = voices_[index];
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        free_.push_back(v.source);
        voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
    }

    void ReleaseOneShots(AudioSource& source) {
        for (std::size_t k = voices_.size(); k-- > 0;) {
            if (voices_[k].ownerPointer == &source && voices_[k].oneShot) Free(k);
        }
    }

    ALuint BufferFor(const std::shared_ptr<AudioClip>& clip) {
        if (!clip || !clip->hasSamples()) return 0;
        auto found = buffers_.find(clip.get());
        if (found != buffers_.end()) {
            if (found->second.clip.lock() == clip) return found->second.id;
            alDeleteBuffers(1, &found->second.id);
            buffers_.erase(found);
        }
        const std::vector<float>& samples = clip->samples();
        const int channels = clip->channels;
        // Mono and stereo go as they are; anything wider is mixed down to mono.
        const int outChannels = channels == 2 ? 2 : 1;
        const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
        std::vector<std::int16_t> pcm(frames * static_cast<std::size_t>(outChannels));
        for (std::size_t f = 0; f < frames; ++f) {
            if (outChannels == 2 || channels == 1) {
                for (int c = 0; c < outChannels; ++c) {
                    const float s =
                        samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
                    pcm[f * static_cast<std::size_t>(outChannels) + static_cast<std::size_t>(c)] =
                        static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
                }
            } else {
                float sum = 0.0f;
                for (int c = 0; c < channels; ++c)
                    sum += samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
                pcm[f] = static_cast<std::int16_t>(
                    std::clamp(sum / static_cast<float>(channels), -1.0f, 1.0f) * 32767.0f);
            }
        }
        ALuint id = 0;
        alGetError();
        alGenBuffers(1, &id);
        alBufferData(id, outChannels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &id);
            return 0;
        }
        buffers_.emplace(clip.get(), Buffer{id, clip});
        // The device has its own copy now; a clip from a file decodes again if it is ever asked.
        clip->ReleaseSamples();
        return id;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::vector<Voice> voices_;
    std::vector<ALuint> free_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
};

AudioDevice::AudioDevice(Runtime* runtime, const char* deviceName) : runtime_(runtime) {
    ALCdevice* device = alcOpenDevice(deviceName);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        Log::Info("Audio: no sound device could be opened; the game plays without sound");
        return;
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    deviceName_ = name ? name : "";
    output_ = std::make_unique<OpenAlOutput>(device, context);
    SetAudioOutput(output_.get());
    if (runtime_) hook_ = runtime_->AddFrameHook(FrameHook::Draw, [this] { Update(); });
}

AudioDevice::~AudioDevice() {
    if (runtime_ && hook_ != 0) runtime_->RemoveFrameHook(hook_);
    if (output_ && GetAudioOutput() == output_.get()) SetAudioOutput(nullptr);
}

void AudioDevice::Update() {
    if (output_) output_->Update();
}

std::vector<AudioDevice::VoiceState> AudioDevice::voices() const {
    return output_ ? output_->States() : std::vector<VoiceState>{};
}

int AudioDevice::playingVoices() const {
    return output_ ? output_->Playing() : 0;
}

}  // namespace engine::audio::openal
