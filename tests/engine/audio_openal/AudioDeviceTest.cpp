/*
 * Runs the OpenAL audio device against real mixing with no audible output, and against machines
 * where no device opens. Tests start sources on headless game objects, step frames so that the
 * sources' state reaches the device, then read back its voices. Mixing goes on in real time while
 * frames run as fast as they can, so a test that waits for a sound to end must sleep between
 * frames. A counting fake song shows how much of a clip is read, and a log capture shows what the
 * device reports when it cannot open.
 */
#include "engine/audio/openal/AudioDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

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
    // The last argument, 0, leaves a driver already chosen in the environment in place.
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
    // The same clip is started twice on one source: with the looping song that makes three voices,
    // where a restart of the first pop would leave two.
    music->PlayOneShot(pop, 0.5f);
    music->PlayOneShot(pop, 0.5f);
    RunFrames(1);
    EXPECT_EQ(device.playingVoices(), 3) << "one-shots overlap each other and the clip";

    music->Pause();
    // No frame runs between the pause and this check, so pausing has to silence the voices at
    // once, and resuming has to bring back the one-shots as well as the clip.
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
    // The 0.5 is a scale of this shot's own, multiplied by whatever the source's volume is later
    // on.
    source->PlayOneShot(Tone("pop", 1.0f), 0.5f);

    struct Case {
        float volume, pitch;
        bool mute, loop;
        float clipGain, shotGain, pitchHeard;
    };
    // Gain stops at 1 and pitch stays within 0.5 to 4. In the second row volume 2 gives the clip
    // 1, the shot 2 x 0.5 = 1, and pitch 8 becomes 4; in the third the shot gets 0.5 x 0.5 = 0.25
    // and pitch 0.1 becomes 0.5.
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
        // The changes are made to voices already playing; this frame carries them over.
        RunFrames(1);
        const auto voices = device.voices();
        // Both voices must remain in the muted row too: mute brings the gain to 0 and does not end
        // a voice.
        ASSERT_EQ(voices.size(), 2u);
        for (const auto& v : voices) {
            EXPECT_NEAR(v.gain, v.oneShot ? c.shotGain : c.clipGain, 1e-5f) << c.volume;
            EXPECT_NEAR(v.pitch, c.pitchHeard, 1e-5f) << c.pitch;
            // A one-shot does not loop even while its source is set to.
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
        // Ten milliseconds a turn for up to 100 turns allows at least a second for a 0.05 second
        // clip, and the loop ends as soon as the voice is gone.
        nanosleep(&pause, nullptr);
        RunFrames(1);
    }
    EXPECT_TRUE(device.voices().empty());

    // Five seconds cannot run out within the next frames, so the voice can vanish only through the
    // destruction of its source.
    source->clip = Tone("song", 5.0f);
    source->Play();
    RunFrames(1);
    EXPECT_EQ(device.voices().size(), 1u);
    Destroy(&source->gameObject());
    RunFrames(1);
    EXPECT_TRUE(device.voices().empty());
}

// A song still in its file that can only be streamed: it counts what is read of it.
struct SongReads {
    // Atomic, so the test can look at the counts even if another thread is doing the reading.
    std::atomic<int> decodedWhole{0};
    std::atomic<std::int64_t> framesRead{0};
    std::atomic<int> rewinds{0};
};

// The counts are shared between the test, the song and each stream it opens, so they outlive
// whichever of these goes first.
class StreamedSong final : public SampleSource {
public:
    StreamedSong(std::int64_t frames, std::shared_ptr<SongReads> reads)
        : frames_(frames), reads_(std::move(reads)) {}
    // Returns samples of the right length, so a device that decodes the song whole is caught by
    // the count and not by a crash.
    std::vector<float> Decode() override {
        ++reads_->decodedWhole;
        return std::vector<float>(static_cast<std::size_t>(frames_), 0.1f);
    }
    std::unique_ptr<SampleStream> Open() override {
        class Stream final : public SampleStream {
        public:
            Stream(std::int64_t frames, std::shared_ptr<SongReads> reads)
                : frames_(frames), reads_(std::move(reads)) {}
            // Gives what is left when asked for more: at frame 47000 of 48000, a request for 4096
            // returns 1000 and the next returns 0, which marks the end. One float is one frame, as
            // the song is mono.
            int Read(float* out, int frames) override {
                const int n = static_cast<int>(std::min<std::int64_t>(frames, frames_ - at_));
                std::fill(out, out + n, 0.1f);
                at_ += n;
                reads_->framesRead += n;
                return n;
            }
            bool Seek(std::int64_t frame) override {
                // Counts a request for frame 0 itself, which is how a loop going back to the top
                // shows.
                if (frame == 0) ++reads_->rewinds;
                at_ = std::clamp<std::int64_t>(frame, 0, frames_);
                return true;
            }

        private:
            std::int64_t frames_;
            std::int64_t at_ = 0;
            std::shared_ptr<SongReads> reads_;
        };
        return std::make_unique<Stream>(frames_, reads_);
    }

private:
    std::int64_t frames_;
    std::shared_ptr<SongReads> reads_;
};

// A long clip from a file plays at once as a stream, never decoded whole: the mixer gets it a piece at a
// time, a looping one starts again from the top, and one that does not loop ends by itself.
TEST_F(AudioDeviceTest, ALongClipStreamsLoopsAndEnds) {
    AudioDevice device(&Runtime());
    ASSERT_TRUE(device.opened());
    const int rate = 8000;
    // Sleeps 10 ms and runs a frame, 100 times for each second asked, so real time passes for the
    // mixer while the device still gets its frames.
    const auto runFor = [&](double seconds) {
        for (int k = 0; k < static_cast<int>(seconds * 100); ++k) {
            struct timespec pause {
                0, 10'000'000
            };
            nanosleep(&pause, nullptr);
            RunFrames(1);
        }
    };
    for (const bool loop : {true, false}) {
        // Fresh counts for each round, so rewinds of the looping song cannot show up in the other.
        auto reads = std::make_shared<SongReads>();
        AudioSource* music = Source();
        // Six seconds: long enough to stream, and its end comes soon when looping is forced below.
        music->clip =
            AudioClip::Deferred("song", 1, rate, rate * 6, std::make_shared<StreamedSong>(rate * 6, reads));
        music->loop = loop;
        // At the mixer's fastest, four seconds of the clip go by in one.
        music->pitch = 4.0f;
        music->Play();
        RunFrames(1);
        EXPECT_EQ(device.playingVoices(), 1) << "it plays from the frame that starts it";
        EXPECT_LT(reads->framesRead.load(), rate * 2) << "only the first pieces are read";
        runFor(1.0);
        // A second at pitch 4 plays about 4 x 8000 = 32000 frames, well past the 16000 compared
        // with here.
        EXPECT_GT(reads->framesRead.load(), rate * 2) << "it is read on as it plays";
        EXPECT_EQ(reads->decodedWhole.load(), 0);
        if (loop) {
            EXPECT_TRUE(device.voices().front().looping);
            // With the second before, three seconds at pitch 4 cover twelve seconds of a
            // six-second clip, so the end is passed whether it loops or not.
            runFor(2.0);
            EXPECT_GE(reads->rewinds.load(), 1) << "a loop starts again from the top";
            EXPECT_EQ(device.playingVoices(), 1);
        } else {
            runFor(2.0);
            EXPECT_EQ(device.playingVoices(), 0) << "the end of a clip that does not loop ends the voice";
        }
        // The looping song would otherwise still hold a voice when the next round expects exactly
        // one.
        music->Stop();
        RunFrames(1);
        EXPECT_EQ(device.playingVoices(), 0);
    }
}

TEST_F(AudioDeviceTest, WithoutADeviceTheGamePlaysOnSilentlyAfterOneLine) {
    ScopedLogCapture log;
    // Whatever output is registered beforehand, a device that fails to open must leave it in
    // place.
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
        // The source keeps its own playing state, so game code waiting on it behaves the same
        // without sound.
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(device.playingVoices(), 0);
    }
    // Checked after the device is gone, so its shutdown and the plays above are covered by the
    // one-line limit too.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// A machine without a sound device, made on any machine: ALSA as OpenAL's only backend, with a
// configuration that knows no device. Read once by OpenAL, so this holds in a process of its own (as ctest
// runs each test); where another test started OpenAL first, it is skipped.
class AudioDeviceWithoutSoundTest : public testing::HeadlessFixture {
protected:
    static void SetUpTestSuite() {
        // Overwrites a value already set, unlike the other fixture, since a different driver might
        // open a device.
        setenv("ALSOFT_DRIVERS", "alsa", 1);
        setenv("ALSA_CONFIG_PATH", "/dev/null", 1);
    }
};

TEST_F(AudioDeviceWithoutSoundTest, SaysSoOnceInTheLogAndNothingOnStandardError) {
    const std::string errors = ::testing::TempDir() + "audio-stderr.txt";
    // Empties the buffer first, so earlier text goes to the real standard error and not into the
    // file.
    std::fflush(stderr);
    const int saved = dup(2);
    const int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    // Redirecting the descriptor itself also catches what C libraries write without going through
    // this program's streams.
    dup2(file, 2);
    close(file);
    ScopedLogCapture log;
    // Kept outside the block because the device is destroyed, still under redirection, before
    // standard error is put back.
    bool opened = false;
    {
        AudioDevice device(&Runtime());
        opened = device.opened();
    }
    // Flushed before the switch back, so text still buffered lands in the file and is seen by the
    // check.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    // Comes after standard error is restored, so a skip does not leave later output going to the
    // file.
    if (opened) GTEST_SKIP() << "OpenAL was started before with a backend that opens";
    std::string written;
    std::ifstream in(errors);
    for (std::string line; std::getline(in, line);) written += line + "\n";
    EXPECT_EQ(written, "") << "the sound libraries wrote to standard error";
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("no sound device"), std::string::npos);
}

}  // namespace
}  // namespace engine::audio::openal
