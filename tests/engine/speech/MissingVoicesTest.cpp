/*
 * Checks that a narrator without voice data still accepts texts, plays nothing, and logs a single
 * warning for two requests.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/speech/Narrator.h"
#include "engine/speech/SpeechService.h"

namespace engine::speech {
namespace {

class MissingVoices : public testing::HeadlessFixture {};

TEST_F(MissingVoices, OneLogLineAndNothingIsSynthesized) {
    const auto empty = std::filesystem::temp_directory_path() / "wumpets-no-voices";
    std::filesystem::create_directories(empty);
    // Set before the narrator and the shared service are asked for, so that the service starts
    // with the empty folder.
    SpeechService::SetVoiceDataPath(empty.string());
    // Opened before the narrator is obtained, so a warning given while it starts is counted too.
    ScopedLogCapture log;
    Narrator* narrator = Narrator::Instance();
    ASSERT_NE(narrator, nullptr);
    ASSERT_EQ(SpeechService::Shared().WaitStarted(), SpeechService::State::Missing);
    RunFrames(2);
    EXPECT_TRUE(narrator->voicesMissing());
    EXPECT_FALSE(narrator->voicesReady());

    narrator->Speak("Level 1: First Steps", SpeechLanguage::English);
    RunFrames(5);
    narrator->Speak("Nivel 2", SpeechLanguage::Spanish);
    RunFrames(5);
    EXPECT_FALSE(narrator->speaking());
    EXPECT_EQ(narrator->piecesPlayed(), 0);
    // Scripted checks still see what the game asked for.
    EXPECT_EQ(narrator->lastSpoken(), "Nivel 2");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("no voice data"));
}

}  // namespace
}  // namespace engine::speech
