/*
 * Runs the narrator against the real speech worker and follows it through playback, interruption,
 * ducking and stopping. Frames advance by a fixed 1/60 second, while speech is made in real time,
 * so the tests use RunUntil to wait for a state and not for an exact number of frames.
 */
#include "engine/speech/Narrator.h"

#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/GameObject.h"

namespace engine::speech {
namespace {

class NarratorTest : public testing::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        SetFrameStep(1.0 / 60.0);
        narrator = Narrator::Instance();
        ASSERT_NE(narrator, nullptr);
        // Speech must be ready before a text is sent. A fatal failure here keeps the test body
        // from running.
        ASSERT_EQ(SpeechService::Shared().WaitStarted(), SpeechService::State::Ready);
    }

    // Frames until the condition holds; the worker runs on the real clock, so each frame also gives it a
    // moment.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 3000) {
        // The default 3000 frames amount to 50 s of game time but need at least 3 s of real time,
        // from the sleeps. The condition is tested before each frame and once after the last.
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }

    Narrator* narrator = nullptr;
};

TEST_F(NarratorTest, ReadsEverySentenceInTurnThenFallsQuiet) {
    narrator->Speak("Draw a path. Then press Play.", SpeechLanguage::English);
    EXPECT_TRUE(narrator->speaking());
    EXPECT_EQ(narrator->lastSpoken(), "Draw a path. Then press Play.");
    ASSERT_TRUE(RunUntil([&] { return narrator->piecesPlayed() == 1; }));
    EXPECT_GT(narrator->voice()->clip->length(), 0.3f);
    ASSERT_TRUE(RunUntil([&] { return !narrator->speaking(); }));
    EXPECT_EQ(narrator->piecesPlayed(), 2);
}

TEST_F(NarratorTest, ANewTextCutsTheOldOneOff) {
    std::string longText;
    for (int i = 0; i < 6; ++i) longText += "Here is one more sentence about the lost souls. ";
    narrator->Speak(longText, SpeechLanguage::English);
    ASSERT_TRUE(RunUntil([&] { return narrator->voice()->isPlaying(); }));
    narrator->Speak("Hola.", SpeechLanguage::Spanish);
    // No frame has run since Speak, so the old clip must stop within the call itself.
    EXPECT_FALSE(narrator->voice()->isPlaying());
    EXPECT_EQ(narrator->lastLanguage(), SpeechLanguage::Spanish);
    ASSERT_TRUE(RunUntil([&] { return !narrator->speaking(); }));
    // The first sentence of the old text and the new one; the old text's other five never sound.
    EXPECT_EQ(narrator->piecesPlayed(), 2);
    EXPECT_LT(narrator->voice()->lastPlayedClip()->length(), 2.0f);
}

TEST_F(NarratorTest, MusicDucksWhileSpeechSoundsAndComesBackSmoothly) {
    auto* music = Add<AudioSource>(GameObject::Create("Music"));
    music->volume = 0.8f;
    narrator->ducked = music;
    narrator->Speak("Well done! You brought every lost soul home.", SpeechLanguage::English);
    ASSERT_TRUE(RunUntil([&] { return music->gainScale <= narrator->duckGain; }));
    EXPECT_TRUE(narrator->speaking());
    float previous = music->gainScale;
    float largestStep = 0.0f;
    // The condition is evaluated once a frame, so the lambda also measures the largest rise
    // between two frames; falls are ignored by the maximum.
    ASSERT_TRUE(RunUntil([&] {
        largestStep = std::max(largestStep, music->gainScale - previous);
        previous = music->gainScale;
        return !narrator->speaking() && music->gainScale == 1.0f;
    }));
    // No jump back: a quarter of a second of frames at 60 per second.
    EXPECT_LT(largestStep, 0.05f);
    // Ducking acts on gainScale and leaves the volume set by the game as it was.
    EXPECT_FLOAT_EQ(music->volume, 0.8f);
}

TEST_F(NarratorTest, StoppingEndsSpeechAndTheDuck) {
    auto* music = Add<AudioSource>(GameObject::Create("Music"));
    narrator->ducked = music;
    narrator->Speak("A short line to stop.", SpeechLanguage::English);
    ASSERT_TRUE(RunUntil([&] { return narrator->voice()->isPlaying(); }));
    narrator->Stop();
    EXPECT_FALSE(narrator->speaking());
    // Allows 60 frames, one second of game time, for the return to full gain.
    EXPECT_TRUE(RunUntil([&] { return music->gainScale == 1.0f; }, 60));
}

}  // namespace
}  // namespace engine::speech
