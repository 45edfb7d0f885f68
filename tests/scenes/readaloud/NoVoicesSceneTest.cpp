/*
 * Plays a how-to level and then a dialogue level by script while the speech service looks for its
 * voices in a folder where the test puts none. The path is set before the first scene loads, and
 * both levels run in one process under one log capture. The count at the end therefore covers the
 * whole play, not a single scene.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/game/LevelChoice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/script/ScriptRunner.h"
#include "engine/speech/SpeechService.h"
#include "tests/common/GameScenesFixture.h"

namespace menus {
namespace {

class NoVoices : public tests::GameScenesFixture {
protected:
    NoVoices() : GameScenesFixture("wumpets-novoices-") {}
};

// Without the voice data the game plays as it did before read-aloud: no speaker buttons, one tap on an
// answer chooses it, and the only trace is one log line.
TEST_F(NoVoices, SpeakerButtonsHideAndAnswersTakeOneTap) {
    const auto empty = std::filesystem::temp_directory_path() / "wumpets-no-voice-data";
    std::filesystem::create_directories(empty);
    engine::speech::SpeechService::SetVoiceDataPath(empty.string());
    engine::ScopedLogCapture log;

    ASSERT_TRUE(app::game::ChooseLevel("First Steps"));
    ASSERT_TRUE(Runtime().LoadSceneNow("PlayLevel"));
    // The two speaker objects are still active without voices. Only their buttons are missing,
    // which the loop below checks by name.
    auto result = engine::script::RunScript(Runtime(),
                                            "wait 5\n"
                                            "expect-active HowToSpeaker\n"
                                            "press HowToNextButton\n"
                                            "press HowToNextButton\n"
                                            "wait 0.5\n"
                                            "expect-active HintSpeaker\n",
                                            "novoices");
    ASSERT_TRUE(result.passed()) << result.message;
    for (const char* button : {"HowToSpeakerButton", "HintSpeakerButton"})
        EXPECT_EQ(engine::GameObject::Find(button), nullptr) << button;

    ASSERT_TRUE(app::game::ChooseLevel("Scene 1 - Hello Friend"));
    ASSERT_TRUE(Runtime().LoadSceneNow("PlayLevel"));
    // One press has to be enough: the reply "Yay!" must show without a second press of the answer.
    result = engine::script::RunScript(
        Runtime(), "wait 3\npress Response1Button\nwait 2.5\nexpect-text \"Yay!\"\n", "novoices");
    EXPECT_TRUE(result.passed()) << result.message;
    EXPECT_EQ(engine::GameObject::Find("NormalBubbleSpeakerButton"), nullptr);

    // Each line holding the phrase adds 1, so a message repeated for each text or scene would push
    // the count above 1.
    std::size_t lines = 0;
    for (const auto& line : log.Lines()) lines += line.text.find("no voice data") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

}  // namespace
}  // namespace menus
