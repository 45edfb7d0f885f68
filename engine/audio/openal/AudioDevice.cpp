#include "engine/audio/openal/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <alsa/asoundlib.h>

#include <cstdlib>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace engine::audio::openal {

namespace {

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// Without a sound device both OpenAL Soft and the ALSA library it tries would each write their own lines
// to standard error; the game says it once, in its log. A log level the user set stays theirs.
ALCdevice* OpenDeviceQuietly(const char* deviceName) {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    snd_lib_error_set_handler(&QuietAlsa);
    ALCdevice* device = alcOpenDevice(deviceName);
    snd_lib_error_set_handler(nullptr);
    return device;
}

// Sounding at once: enough for music plus a busy moment of effects; the oldest one-shot gives way.
constexpr std::size_t kMaxVoices = 32;
// A clip this long that is still in its file is streamed: decoded a quarter of a second at a time into a
// few buffers the mixer plays in turn. Whole, a song would take a fifth of a second to decode in the frame
// that starts it and some 30 MiB to hold.
constexpr float kStreamSeconds = 5.0f;
// Four pieces of 0.25 s queue about one second at normal pitch, which is how long the game may go
// without an Update before the voice runs dry; at pitch 4 it is a quarter of that.
constexpr int kStreamBuffers = 4;
constexpr float kStreamChunkSeconds = 0.25f;

// 16-bit samples as the mixer takes them: mono and stereo as they are, anything wider mixed down to mono.
struct Pcm16 {
    std::vector<std::int16_t> samples;
    int channels = 1;
};

// Needs channels of at least 1, since it divides by it; a trailing incomplete frame is dropped.
// Six-channel input of 12000 samples gives 2000 frames and as many mono samples, each the mean of
// its six.
Pcm16 ToPcm16(const std::vector<float>& samples, int channels) {
    Pcm16 pcm;
    pcm.channels = channels == 2 ? 2 : 1;
    const auto in = static_cast<std::size_t>(channels);
    const auto out = static_cast<std::size_t>(pcm.channels);
    const std::size_t frames = samples.size() / in;
    // Clamping first keeps loud samples from overflowing 16 bits; the cast cuts towards zero, so
    // 0.5 becomes 16383 and -1 becomes -32767.
    const auto quantise = [](float s) {
        return static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    };
    pcm.samples.resize(frames * out);
    for (std::size_t f = 0; f < frames; ++f) {
        if (out == 2 || in == 1) {
            for (std::size_t c = 0; c < out; ++c) pcm.samples[f * out + c] = quantise(samples[f * in + c]);
        } else {
            float sum = 0.0f;
            for (std::size_t c = 0; c < in; ++c) sum += samples[f * in + c];
            pcm.samples[f] = quantise(sum / static_cast<float>(channels));
        }
    }
    return pcm;
}

}  // namespace

class OpenAlOutput : public AudioOutput {
public:
    OpenAlOutput(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
    ~OpenAlOutput() override {
        // OpenAL refuses to delete a buffer that a source still uses, so the voices and idle
        // sources go first, then the clip buffers, and the context only when nothing in it is left
        // to free.
        for (Voice& v : voices_) {
            alSourceStop(v.source);
            EndStream(v);
            alDeleteSources(1, &v.source);
        }
        for (ALuint s : free_) alDeleteSources(1, &s);
        for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    void Play(AudioSource& source) override {
        // A source has at most one voice that is not a one-shot, so playing again restarts that
        // voice instead of adding another. Null means that no voice could be had, and the call
        // then makes no sound.
        Voice* voice = MainVoice(source, true);
        if (!voice) return;
        alSourceStop(voice->source);
        EndStream(*voice);
        // OpenAL accepts a new buffer only on a source that is not playing or paused. Detaching
        // the old one here also means that a clip without a usable buffer leaves the voice silent
        // rather than holding the previous sound.
        alSourcei(voice->source, AL_BUFFER, 0);
        // Held by the voice so that Update does not find the clip expired and delete its buffer
        // while it is attached.
        voice->clip = source.clip;
        if (StartStream(*voice, source)) return;
        const ALuint buffer = BufferFor(source.clip);
        if (buffer == 0) return;
        alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(buffer));
        Apply(*voice, source);
        alSourcef(voice->source, AL_SEC_OFFSET, source.time());
        alSourcePlay(voice->source);
    }

    void Stop(AudioSource& source) override {
        ForEachOf(source, [this](Voice& v) {
            alSourceStop(v.source);
            EndStream(v);
        });
        // The main voice stays in the list for the next Play; only one-shots give their voices
        // back.
        ReleaseOneShots(source);
    }

    void Pause(AudioSource& source) override {
        ForEachOf(source, [](Voice& v) {
            ALint state = 0;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            // Only sounding voices are paused, so UnPause, which looks for the paused state, does
            // not start one that had already finished.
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
        // Fetched before a voice is claimed, so a clip that cannot be buffered does not push out
        // an older one-shot. One-shots are buffered whole, whatever their length.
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
        // Backwards, because Free erases the entry and shifts the later ones down.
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
            if (v.stream) Refill(v, *owner);
            if (v.oneShot) {
                ALint state = 0;
                alGetSourcei(v.source, AL_SOURCE_STATE, &state);
                // A paused one-shot reports AL_PAUSED and so keeps its voice until it is resumed
                // and plays out.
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
            // Apply keeps AL_LOOPING off for a stream, so the stream's own flag gives the answer.
            state.looping = v.stream ? v.stream->loop : value == AL_TRUE;
            alGetSourcef(v.source, AL_GAIN, &state.gain);
            alGetSourcef(v.source, AL_PITCH, &state.pitch);
            states.push_back(state);
        }
        return states;
    }

private:
    struct Stream {
        std::unique_ptr<SampleStream> samples;
        std::array<ALuint, kStreamBuffers> buffers{};
        int channels = 1;
        int rate = 44100;
        bool loop = false;
        // Nothing more to queue: the clip ended and does not loop, or its data is damaged.
        bool ended = false;
        std::vector<float> scratch;
    };
    struct Voice {
        ALuint source = 0;
        Ref<AudioSource> owner;
        // Only compared, never followed: Release names the source by address.
        const AudioSource* ownerPointer = nullptr;
        bool oneShot = false;
        float volumeScale = 1.0f;
        std::shared_ptr<AudioClip> clip;
        // A long clip played from its file, a piece at a time.
        std::unique_ptr<Stream> stream;
    };
    struct Buffer {
        ALuint id = 0;
        // Weak, so the cache does not keep a clip alive; an expired entry tells Update to delete
        // the buffer.
        std::weak_ptr<AudioClip> clip;
    };

    template <class Fn>
    void ForEachOf(AudioSource& source, Fn&& fn) {
        for (Voice& v : voices_) {
            if (v.ownerPointer == &source) fn(v);
        }
    }

    void Apply(Voice& v, const AudioSource& owner) {
        const float gain =
            owner.mute ? 0.0f : std::clamp(owner.volume * owner.gainScale * v.volumeScale, 0.0f, 1.0f);
        alSourcef(v.source, AL_GAIN, gain);
        alSourcef(v.source, AL_PITCH, std::clamp(owner.pitch, 0.5f, 4.0f));
        // A stream loops by reading its clip again from the start; the mixer must not repeat one piece.
        alSourcei(v.source, AL_LOOPING, !v.oneShot && owner.loop && !v.stream ? AL_TRUE : AL_FALSE);
        if (v.stream) v.stream->loop = owner.loop;
    }

    Voice* MainVoice(AudioSource& source, bool create) {
        for (Voice& v : voices_) {
            if (v.ownerPointer == &source && !v.oneShot) return &v;
        }
        return create ? NewVoice(source, false) : nullptr;
    }

    Voice* NewVoice(AudioSource& source, bool oneShot) {
        if (voices_.size() >= kMaxVoices) {
            // New voices are appended and erasing keeps the order, so the first one-shot found is
            // the oldest. Main voices are not taken; when all 32 are such, the new sound is
            // dropped.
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
        // The pointer holds only until the next change to voices_, which can move or erase its
        // elements.
        return &voices_.back();
    }

    void Free(std::size_t index) {
        // The OpenAL source goes to the idle list instead of being deleted, so its position and
        // rolloff settings serve the next user. The buffer is detached so that it can be deleted
        // later. After the erase, v must not be used.
        Voice& v = voices_[index];
        alSourceStop(v.source);
        EndStream(v);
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
        // Keyed by address, which a new clip may reuse after the old one is destroyed. The weak
        // pointer tells them apart: if it does not lock to this very clip, the stored buffer
        // belongs to a dead one and is replaced.
        auto found = buffers_.find(clip.get());
        if (found != buffers_.end()) {
            if (found->second.clip.lock() == clip) return found->second.id;
            alDeleteBuffers(1, &found->second.id);
            buffers_.erase(found);
        }
        const Pcm16 pcm = ToPcm16(clip->samples(), clip->channels);
        ALuint id = 0;
        // Clears an error left by an earlier call, so the check below speaks only for the calls
        // between.
        alGetError();
        alGenBuffers(1, &id);
        alBufferData(id, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
                     static_cast<ALsizei>(pcm.samples.size() * sizeof(std::int16_t)), clip->frequency);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &id);
            return 0;
        }
        buffers_.emplace(clip.get(), Buffer{id, clip});
        // The device has its own copy now; a clip from a file decodes again if it is ever asked.
        clip->ReleaseSamples();
        return id;
    }

    // Starts a long clip still in its file as a stream, from the time its source has reached; false
    // when the clip is not one to stream.
    bool StartStream(Voice& voice, const AudioSource& owner) {
        const std::shared_ptr<AudioClip>& clip = owner.clip;
        // Each false return sends Play on to BufferFor with the whole clip, so the voice is not
        // touched until the stream's buffers exist.
        if (!clip || !clip->decodesOnDemand() || clip->length() < kStreamSeconds) return false;
        std::unique_ptr<SampleStream> samples = clip->OpenStream();
        if (!samples) return false;
        auto stream = std::make_unique<Stream>();
        stream->samples = std::move(samples);
        stream->channels = clip->channels;
        stream->rate = clip->frequency;
        stream->loop = owner.loop;
        // Seconds become frames: 2 s at 44100 Hz seeks to frame 88200.
        if (owner.time() > 0.0f)
            stream->samples->Seek(
                static_cast<std::int64_t>(owner.time() * static_cast<float>(clip->frequency)));
        alGetError();
        alGenBuffers(kStreamBuffers, stream->buffers.data());
        if (alGetError() != AL_NO_ERROR) return false;
        voice.stream = std::move(stream);
        // Fills the queue before playing starts. A clip that ends early leaves the remaining
        // buffers unqueued; the stream still owns them and EndStream deletes them with the others.
        for (ALuint buffer : voice.stream->buffers) {
            if (!Fill(*voice.stream, buffer)) break;
            alSourceQueueBuffers(voice.source, 1, &buffer);
        }
        Apply(voice, owner);
        alSourcePlay(voice.source);
        return true;
    }

    // The next piece of the stream into this buffer, from the start again when it loops; false when
    // there is nothing more.
    bool Fill(Stream& stream, ALuint buffer) {
        if (stream.ended) return false;
        // At 44100 Hz a piece is 11025 frames. With 4000 left in a looping clip, the loop below
        // reads those, rewinds and takes 7025 from the start into the same buffer, so the repeat
        // has no gap. Without looping the piece is cut to 4000 and the stream is marked as ended.
        const int frames = static_cast<int>(kStreamChunkSeconds * static_cast<float>(stream.rate));
        stream.scratch.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(stream.channels));
        int done = 0;
        bool rewound = false;
        while (done < frames) {
            const int got =
                stream.samples->Read(stream.scratch.data() + static_cast<std::size_t>(done) *
                                                                 static_cast<std::size_t>(stream.channels),
                                     frames - done);
            done += got;
            if (got > 0) {
                rewound = false;
                continue;
            }
            // At the end: a loop goes back to the start (once: a stream that gives nothing there is done).
            if (!stream.loop || rewound || !stream.samples->Seek(0)) break;
            rewound = true;
        }
        if (done < frames)
            stream.scratch.resize(static_cast<std::size_t>(done) * static_cast<std::size_t>(stream.channels));
        if (done < frames && (!stream.loop || rewound)) stream.ended = true;
        if (done == 0) return false;
        const Pcm16 pcm = ToPcm16(stream.scratch, stream.channels);
        alBufferData(buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
                     static_cast<ALsizei>(pcm.samples.size() * sizeof(std::int16_t)), stream.rate);
        return true;
    }

    // Puts the pieces the mixer has played back in the queue, refilled; restarts a voice that ran dry
    // while the game was busy.
    void Refill(Voice& voice, const AudioSource& owner) {
        Stream& stream = *voice.stream;
        // Taken over before filling, since Fill decides by this flag whether to rewind; Apply sets
        // it only after the refill.
        stream.loop = owner.loop;
        ALint processed = 0;
        alGetSourcei(voice.source, AL_BUFFERS_PROCESSED, &processed);
        // Only played pieces can be unqueued. A buffer that Fill has nothing for stays out of the
        // queue, so the queue drains at the clip's end.
        for (ALint k = 0; k < processed; ++k) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(voice.source, 1, &buffer);
            if (Fill(stream, buffer)) alSourceQueueBuffers(voice.source, 1, &buffer);
        }
        ALint state = 0, queued = 0;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        alGetSourcei(voice.source, AL_BUFFERS_QUEUED, &queued);
        // A source that ran dry stops and does not resume when buffers are added, so it is started
        // again. An empty queue needs no restart, and the isPlaying check keeps quiet a voice
        // whose owner has nothing playing.
        if (state == AL_STOPPED && queued > 0 && owner.isPlaying()) alSourcePlay(voice.source);
    }

    void EndStream(Voice& voice) {
        if (!voice.stream) return;
        // Stopping and detaching lets go of the queued buffers; OpenAL would otherwise refuse to
        // delete them.
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, 0);
        alDeleteBuffers(kStreamBuffers, voice.stream->buffers.data());
        voice.stream.reset();
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::vector<Voice> voices_;
    std::vector<ALuint> free_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
};

AudioDevice::AudioDevice(Runtime* runtime, const char* deviceName) : runtime_(runtime) {
    ALCdevice* device = OpenDeviceQuietly(deviceName);
    // Left to itself the mixer sets up room for some 256 sources, megabytes held for voices never heard;
    // no more than kMaxVoices sound at once, each mono or stereo.
    const ALCint attributes[] = {ALC_MONO_SOURCES, static_cast<ALCint>(kMaxVoices), ALC_STEREO_SOURCES,
                                 static_cast<ALCint>(kMaxVoices), 0};
    ALCcontext* context = device ? alcCreateContext(device, attributes) : nullptr;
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
    // Uninstalled only if still current, so an output installed later is kept. output_ itself is
    // destroyed after this body, when GetAudioOutput no longer returns it.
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
