#include "engine/audio/openal/AudioDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <future>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/Log.h"

namespace engine::audio::openal {
namespace {

std::shared_ptr<AudioClip> Tone(const char* name, float seconds) {
    const int rate = 8000;
    std::vector<float> samples(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.3f * std::sin(static_cast<float>(i) * 0.3f);
    return AudioClip::FromSamples(name, std::move(samples), 1, rate);
}

// The OpenAL null backend: a real mixer that outputs nothing, as on CI. Set before OpenAL first starts.
class AudioDeviceTest : public testing::HeadlessFixture {
protected:
    static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 0); }

    AudioSource* Source() { return GameObject::Create("speaker")->AddComponent<AudioSource>(); }
};

TEST_F(AudioDeviceTest, SourcesPlayStopAndOverlapOneShots) {
    AudioDevice device(&Runtime());
    ASSERT_TRUE(device.opened()) << "the null backend should always open";
    EXPECT_EQ(GetAudioOutput() != nullptr, true);

    AudioSource* music = Source();
    music->clip = Tone("song", 2.0f);
    music->loop = true;
    music->Play();
    RunFrames(1);
    EXPECT_EQ(device.playingVoices(), 1);

    auto pop = Tone("pop", 0.5f);
    music->PlayOneShot(pop, 0.5f);
    music->PlayOneShot(pop, 0.5f);
    RunFrames(1);
    EXPECT_EQ(device.playingVoices(), 3) << "one-shots overlap each other and the clip";

    music->Pause();
    EXPECT_EQ(device.playingVoices(), 0);
    music->UnPause();
    EXPECT_EQ(device.playingVoices(), 3);

    music->Stop();
    RunFrames(1);
    EXPECT_EQ(device.playingVoices(), 0);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioDeviceTest, VolumePitchMuteAndLoopReachTheMixer) {
    AudioDevice device(&Runtime());
    ASSERT_TRUE(device.opened());
    AudioSource* source = Source();
    source->clip = Tone("song", 2.0f);
    source->Play();
    source->PlayOneShot(Tone("pop", 1.0f), 0.5f);

    struct Case {
        float volume, pitch;
        bool mute, loop;
        float clipGain, shotGain, pitchHeard;
    };
    const Case cases[] = {
        {0.8f, 1.0f, false, true, 0.8f, 0.4f, 1.0f},
        {2.0f, 8.0f, false, false, 1.0f, 1.0f, 4.0f},
        {0.5f, 0.1f, false, false, 0.5f, 0.25f, 0.5f},
        {1.0f, 2.0f, true, false, 0.0f, 0.0f, 2.0f},
    };
    for (const Case& c : cases) {
        source->volume = c.volume;
        source->pitch = c.pitch;
        source->mute = c.mute;
        source->loop = c.loop;
        RunFrames(1);
        const auto voices = device.voices();
        ASSERT_EQ(voices.size(), 2u);
        for (const auto& v : voices) {
            EXPECT_NEAR(v.gain, v.oneShot ? c.shotGain : c.clipGain, 1e-5f) << c.volume;
            EXPECT_NEAR(v.pitch, c.pitchHeard, 1e-5f) << c.pitch;
            EXPECT_EQ(v.looping, !v.oneShot && c.loop);
        }
    }
}

TEST_F(AudioDeviceTest, FinishedOneShotsAndDestroyedSourcesFreeTheirVoices) {
    AudioDevice device(&Runtime());
    ASSERT_TRUE(device.opened());
    AudioSource* source = Source();
    source->PlayOneShot(Tone("blip", 0.05f));
    RunFrames(1);
    EXPECT_EQ(device.voices().size(), 1u);
    // The null backend mixes in real time; give it the clip's length and more.
    for (int k = 0; k < 100 && !device.voices().empty(); ++k) {
        struct timespec pause {
            0, 10'000'000
        };
        nanosleep(&pause, nullptr);
        RunFrames(1);
    }
    EXPECT_TRUE(device.voices().empty());

    source->clip = Tone("song", 5.0f);
    source->Play();
    RunFrames(1);
    EXPECT_EQ(device.voices().size(), 1u);
    Destroy(&source->gameObject());
    RunFrames(1);
    EXPECT_TRUE(device.voices().empty());
}

// A song still in its file, whose decoding finishes only when the test lets it.
class HeldSong final : public SampleSource {
public:
    explicit HeldSong(std::shared_future<void> release) : release_(std::move(release)) {}
    std::vector<float> Decode() override {
        release_.wait();
        return std::vector<float>(8000 * 4, 0.1f);
    }

private:
    std::shared_future<void> release_;
};

// A long clip is decoded off the frame that plays it; its voice starts once the samples are there, unless
// the source was stopped meanwhile.
TEST_F(AudioDeviceTest, ALongClipDecodesInTheBackgroundAndStartsWhenReady) {
    AudioDevice device(&Runtime());
    ASSERT_TRUE(device.opened());
    const auto playingSoon = [&](int expected) {
        for (int k = 0; k < 200 && device.playingVoices() != expected; ++k) {
            struct timespec pause {
                0, 10'000'000
            };
            nanosleep(&pause, nullptr);
            RunFrames(1);
        }
        return device.playingVoices();
    };
    for (const bool stopFirst : {false, true}) {
        std::promise<void> release;
        AudioSource* music = Source();
        music->clip = AudioClip::Deferred("song", 1, 8000, 8000 * 4,
                                          std::make_shared<HeldSong>(release.get_future().share()));
        music->loop = true;
        music->Play();
        RunFrames(2);
        EXPECT_EQ(device.playingVoices(), 0) << "the frame that plays it does not wait for the decode";
        if (stopFirst) music->Stop();
        release.set_value();
        EXPECT_EQ(playingSoon(1), stopFirst ? 0 : 1) << (stopFirst ? "stopped" : "played");
        music->Stop();
        RunFrames(1);
    }
}

TEST_F(AudioDeviceTest, WithoutADeviceTheGamePlaysOnSilentlyAfterOneLine) {
    ScopedLogCapture log;
    AudioOutput* before = GetAudioOutput();
    {
        AudioDevice device(&Runtime(), "no such sound card");
        EXPECT_FALSE(device.opened());
        EXPECT_EQ(GetAudioOutput(), before);
        AudioSource* source = Source();
        source->clip = Tone("song", 1.0f);
        source->Play();
        source->PlayOneShot(source->clip);
        RunFrames(3);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(device.playingVoices(), 0);
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace engine::audio::openal
