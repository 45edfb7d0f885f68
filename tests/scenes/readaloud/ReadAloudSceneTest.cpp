#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/game/LevelChoice.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Sprite.h"
#include "engine/script/ScriptRunner.h"
#include "engine/speech/Narrator.h"
#include "engine/speech/SpeechService.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "frame/pieces/AffirmationUI.h"
#include "frame/pieces/MusicCoordinator.h"
#include "frame/pieces/ReadAloud.h"
#include "frame/pieces/WinPanel.h"
#include "platform/localization/CZTLocalizationManager.h"
#include "puzzle/data/GlobalData.h"
#include "tests/common/GameScenesFixture.h"

namespace menus {
namespace {

class ReadAloudScenes : public tests::GameScenesFixture {
protected:
    ReadAloudScenes() : GameScenesFixture("wumpets-readaloud-") {}

    void SetUp() override {
        GameScenesFixture::SetUp();
        // The voices open on the worker; the checks below want them there from the first frame.
        ASSERT_EQ(engine::speech::SpeechService::Shared().WaitStarted(),
                  engine::speech::SpeechService::State::Ready);
    }

    engine::script::ScriptResult Play(const std::string& level, const std::string& script) {
        if (!level.empty()) {
            EXPECT_TRUE(app::game::ChooseLevel(level)) << level;
            EXPECT_TRUE(Runtime().LoadSceneNow("PlayLevel"));
        } else {
            EXPECT_TRUE(Runtime().LoadSceneNow("LevelChooser"));
        }
        return engine::script::RunScript(Runtime(), script, "readaloud");
    }

    static AffirmationUI& Dialogue() {
        return *engine::GameObject::Find("AffirmationUI")->GetComponent<AffirmationUI>();
    }

    // The speech worker keeps the real clock: each frame gives it a moment.
    bool RunUntil(const std::function<bool()>& condition) {
        for (int i = 0; i < 3000 && !condition(); ++i) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }
};

// What a child hears as the texts appear, and again from the speaker buttons.
TEST_F(ReadAloudScenes, EachTextIsReadAsItAppears) {
    const struct {
        const char* level;
        const char* script;
    } cases[] = {
        // The title card, the slides one by one (and again from their speaker), then the hint.
        {"First Steps",
         "frames 2\n"
         "expect-spoken \"Level 1: First Steps\"\n"
         "wait 5\n"
         "expect-spoken \"Tap a Wumpet, then drag to draw its path\"\n"
         "press HowToNextButton\n"
         "expect-spoken \"Press Play and watch it go!\"\n"
         "press HowToNextButton\n"
         "wait 0.5\n"
         "expect-spoken \"Tap the Wumpet. Draw a path to the lost friend, then on to the glowing portal. "
         "Press Play!\"\n"},
        // A hint opened from the HUD, with its speaker beside it.
        {"Two Friends",
         "wait 4\n"
         "expect-spoken \"Level 3: Two Friends\"\n"
         "press HintButton\n"
         "expect-spoken \"Visit both lost friends. They will walk with your Wumpet all the way to the "
         "portal.\"\n"
         "expect-active HintSpeakerButton\n"},
        // The dialogue: each line as its bubble pops; an answer's first tap reads it, the second chooses.
        {"Scene 1 - Hello Friend",
         "wait 3\n"
         "expect-spoken \"You helped a lost friend find the way home!\"\n"
         "press Response2Button\n"
         "expect-spoken \"That was fun!\"\n"
         "press Response1Button\n"
         "expect-spoken \"I did it!\"\n"
         "wait 1\n"
         "expect-text \"That was fun!\"\n"
         "press Response1Button\n"
         "wait 2.5\n"
         "expect-spoken \"Yes! And there are more friends to help. Let's go!\"\n"
         "press Response2Button\n"
         "expect-spoken \"Yay!\"\n"
         "press HappyBubbleSpeakerButton\n"
         "expect-spoken \"Yes! And there are more friends to help. Let's go!\"\n"},
        // The animated split introduction: one caption for all its frames.
        {"Two Ways", "wait 5\nexpect-spoken \"A split path goes two ways!\"\n"},
    };
    for (const auto& c : cases) {
        const auto result = Play(c.level, c.script);
        EXPECT_TRUE(result.passed()) << c.level << ": " << result.message;
    }
}

// A line read aloud is not babbled over.
TEST_F(ReadAloudScenes, ALineReadAloudHasNoBabbleOverIt) {
    ASSERT_TRUE(Play("Scene 1 - Hello Friend",
                     "wait 3\nexpect-spoken \"You helped a lost friend find the way home!\"\n")
                    .passed());
    EXPECT_EQ(Dialogue().audio->playCount(), 0);
}

// The music gives way to the voice while a hint is read, and comes back once it has been read.
TEST_F(ReadAloudScenes, TheMusicDucksWhileATextIsRead) {
    ASSERT_TRUE(Play("Two Friends", "wait 4\npress HintButton\n").passed());
    MusicCoordinator* music = MusicCoordinator::Existing();
    ASSERT_TRUE(music && music->source);
    const float volume = music->source->volume;
    EXPECT_TRUE(RunUntil([&] { return music->source->gainScale <= 0.5f; }));
    EXPECT_TRUE(RunUntil([&] { return music->source->gainScale == 1.0f; }));
    EXPECT_FALSE(engine::speech::Narrator::Existing()->speaking());
    EXPECT_FLOAT_EQ(music->source->volume, volume);
}

// Leaving a level stops what is read there; the menu has nothing to say of it.
TEST_F(ReadAloudScenes, LeavingTheSceneStopsTheReading) {
    ASSERT_TRUE(Play("Two Friends", "wait 4\npress HintButton\n").passed());
    auto* narrator = engine::speech::Narrator::Existing();
    ASSERT_TRUE(RunUntil([&] { return narrator->voice()->isPlaying(); }));
    ASSERT_TRUE(Runtime().LoadSceneNow("LevelChooser"));
    EXPECT_FALSE(narrator->speaking());
}

// Texts are read in the language the game shows them in.
TEST_F(ReadAloudScenes, SpanishTextsAreReadWithTheSpanishVoice) {
    ASSERT_TRUE(Play("Two Friends", "frames 2\n").passed());
    EXPECT_EQ(engine::speech::Narrator::Existing()->lastLanguage(), engine::speech::SpeechLanguage::English);
    ASSERT_TRUE(engine::script::RunScript(Runtime(), "language es\nwait 4\npress HintButton\n", "readaloud")
                    .passed());
    EXPECT_EQ(engine::speech::Narrator::Existing()->lastLanguage(), engine::speech::SpeechLanguage::Spanish);
    ASSERT_TRUE(engine::script::RunScript(Runtime(), "language en\n", "readaloud").passed());
}

// The certificate reads its title and its words, with the level reached.
TEST_F(ReadAloudScenes, TheCertificateIsRead) {
    engine::PlayerPrefs::SetInt("HighestLevel", 15);
    ASSERT_TRUE(Runtime().LoadSceneNow("Certificate"));
    const auto result = engine::script::RunScript(Runtime(),
                                                  "frames 2\nexpect-spoken \"Certificate. You helped the "
                                                  "Wumpets bring every lost soul home, all the way to "
                                                  "level 15!\"\n",
                                                  "certificate");
    EXPECT_TRUE(result.passed()) << result.message;
}

// The account banner greets the player once, on the first scene of the run.
TEST_F(ReadAloudScenes, TheGreetingBannerIsRead) {
    const auto result = Play("", "wait 4\nexpect-spoken \"Hello! Want to sign in?\"\n");
    EXPECT_TRUE(result.passed()) << result.message;
}

TEST_F(ReadAloudScenes, TheWinPanelReadsItsWords) {
    EXPECT_EQ(WinPanel::SpokenWords(false, false, false, false, false), "Well done!");
    EXPECT_EQ(WinPanel::SpokenWords(true, false, true, false, true),
              "Well done! Problem solving. Logic. Building solutions.");
    // The W key wins at once, as a developer key.
    level::GlobalData::devKeys = true;
    const auto result = Play("Two Friends",
                             "wait 3.5\npress PlayButton\nkey W\nwait 2.5\n"
                             "expect-spoken \"Well done! Problem solving. Algorithms.\"\n");
    EXPECT_TRUE(result.passed()) << result.message;
}

// The title screen's switch: off keeps texts unread and makes an answer a single tap again; the speaker
// buttons stay.
TEST_F(ReadAloudScenes, TheTitleSwitchTurnsReadingOffAndOn) {
    auto result = Play("", "wait 1.5\npress ReadAloudButton\nexpect-pref ReadAloud 0\n");
    ASSERT_TRUE(result.passed()) << result.message;
    auto* look = engine::GameObject::Find("ReadAloudButton")->GetComponent<engine::Image>();
    EXPECT_EQ(look->sprite->name, "UI/Speak/Off");

    result = Play("Scene 1 - Hello Friend",
                  "wait 3\n"
                  "press Response1Button\n"
                  "wait 2.5\n"
                  "expect-text \"Yay!\"\n");
    EXPECT_TRUE(result.passed()) << result.message;
    // Unread, the line gets the Wumpet's babble instead.
    EXPECT_GT(Dialogue().audio->playCount(), 0);
    const auto* narrator = engine::speech::Narrator::Existing();
    // At most the title screen's greeting, read before the switch went off.
    EXPECT_TRUE(narrator == nullptr ||
                narrator->lastSpoken() != "You helped a lost friend find the way home!");

    result = Play("", "wait 1.5\npress ReadAloudButton\nexpect-pref ReadAloud 1\n");
    EXPECT_TRUE(result.passed()) << result.message;
    look = engine::GameObject::Find("ReadAloudButton")->GetComponent<engine::Image>();
    EXPECT_EQ(look->sprite->name, "UI/Speak/On");
}

}  // namespace
}  // namespace menus
