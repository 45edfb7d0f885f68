/*
 * Checks the playback state that AudioSource keeps for itself, frame by frame, and the calls it
 * passes on to an AudioOutput. The fixture fixes the frame step at 0.125 s, so the clip times
 * below are exact sums of frames. Most tests run with no output set by the fixture, which shows
 * that isPlaying and time do not depend on a mixer; one installs RecordingOutput and compares the
 * whole sequence of calls.
 */
#include "engine/audio/AudioSource.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioOutput.h"
#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Records what sources ask of the mixer.
class RecordingOutput : public AudioOutput {
public:
    std::vector<std::string> calls;

    // Reads the name through the source's clip, so the clip must be set whenever a source calls
    // this.
    void Play(AudioSource& s) override { calls.push_back("play " + s.clip->name); }
    void Stop(AudioSource&) override { calls.push_back("stop"); }
    void Pause(AudioSource&) override { calls.push_back("pause"); }
    void UnPause(AudioSource&) override { calls.push_back("unpause"); }
    void PlayOneShot(AudioSource&, const std::shared_ptr<AudioClip>& clip, float volumeScale) override {
        // The scale is written as a whole percentage, cut off rather than rounded; 0.5 gives "50".
        calls.push_back("shot " + clip->name + " " + std::to_string(static_cast<int>(volumeScale * 100)));
    }
    void Release(AudioSource&) override { calls.push_back("release"); }
};

class AudioSourceTest : public testing::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        SetFrameStep(0.125f);
        source = Add<AudioSource>(GameObject::Create("speaker"));
    }
    void TearDown() override {
        // An output created inside a test body is already destroyed by now. Its pointer is dropped
        // before the base teardown, so nothing that runs there can call into it.
        SetAudioOutput(nullptr);
        HeadlessFixture::TearDown();
    }

    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthAtThePitchOnRealTime) {
    source->clip = AudioClip::Create("fanfare", 1.0f);
    source->pitch = 2.0f;
    Time::SetTimeScale(0.0f);  // a paused game does not stop sound
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Three frames at pitch 2 cover 3 * 0.125 * 2 = 0.75 s of the clip. The fourth reaches its
    // full length of 1 s and ends it.
    RunFrames(3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.75f);
    RunFrames(1);
    EXPECT_FALSE(source->isPlaying());
    Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceTest, LoopingMuteAndStop) {
    source->clip = AudioClip::Create("music", 0.5f);
    source->loop = true;
    source->mute = true;
    source->Play();
    // Ten frames are 1.25 s, two and a half rounds of the clip, so the time must have wrapped to
    // stay below 0.5. Muting does not hold the position or end playback.
    RunFrames(10);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.5f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsSoundOnTopAndCount) {
    auto splash = AudioClip::Create("splash", 0.25f);
    source->PlayOneShot(splash);
    // A null clip is ignored: it neither counts as a play nor replaces the last played clip.
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->lastPlayedClip(), splash);
    EXPECT_EQ(source->playCount(), 1);
    // The 0.25 s shot lasts exactly two frames, and isPlaying follows it although the source has
    // no clip of its own.
    RunFrames(1);
    EXPECT_TRUE(source->isPlaying());
    RunFrames(1);
    EXPECT_FALSE(source->isPlaying());

    source->PlayOneShot(splash);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutAClipDoesNothing) {
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->playCount(), 0);
}

TEST_F(AudioSourceTest, PauseHoldsThePlace) {
    source->clip = AudioClip::Create("voice", 1.0f);
    source->Play();
    RunFrames(2);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // The place stays at 2 * 0.125 = 0.25 s while paused, however many frames pass.
    RunFrames(4);
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, TheOutputHearsEveryChange) {
    RecordingOutput output;
    SetAudioOutput(&output);
    source->clip = AudioClip::Create("music", 2.0f);
    source->Play();
    source->Pause();
    source->UnPause();
    source->PlayOneShot(AudioClip::Create("pop", 0.1f), 0.5f);
    source->Stop();
    source->Stop();  // nothing left to stop
    // Destroying the object adds only "release", since the source was already stopped. Nothing may
    // use source after this line.
    DestroyImmediate(&source->gameObject());
    EXPECT_EQ(output.calls,
              (std::vector<std::string>{"play music", "pause", "unpause", "shot pop 50", "stop", "release"}));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithTheComponent) {
    AudioSource* music = Add<AudioSource>(GameObject::Create("MusicBox"));
    music->clip = AudioClip::Create("theme", 30.0f);
    // The flag and clip can still be set after the component is added, because playback begins
    // with the first frame and not on adding.
    music->playOnAwake = true;
    EXPECT_FALSE(music->isPlaying());
    RunFrames(1);
    EXPECT_TRUE(music->isPlaying());
}

TEST(AudioClipTest, LengthFollowsFromTheSamples) {
    // 44100 samples over 2 channels make 22050 frames, which last 1 s at 22050 Hz.
    auto clip = AudioClip::FromSamples("tone", std::vector<float>(44100, 0.0f), 2, 22050);
    EXPECT_EQ(clip->sampleFrames(), 22050);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    EXPECT_EQ(AudioClip::Create("silence", -1.0f)->length(), 0.0f);
}

}  // namespace
}  // namespace engine
