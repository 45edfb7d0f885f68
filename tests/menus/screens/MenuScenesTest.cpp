#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game/GameResources.h"
#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Screen.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/script/ScriptRunner.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "level/data/GlobalData.h"
#include "scenes/registry/SceneRegistry.h"
#include "tests/common/GameScenesFixture.h"

namespace menus {
namespace {

namespace fs = std::filesystem;

// The game's real scenes on the headless backend, with the built assets and a fresh data directory.
class MenuScenesTest : public tests::GameScenesFixture {
protected:
    MenuScenesTest() : GameScenesFixture("wumpets-menus-") {}

    engine::script::ScriptResult Run(const std::string& script) {
        return engine::script::RunScript(Runtime(), script, "menus");
    }

    static float FaderAlpha() {
        engine::GameObject* fader = engine::GameObject::Find("FaderPanel");
        return fader == nullptr ? -1.0f : fader->GetComponent<engine::RawImage>()->color.a;
    }
};

TEST_F(MenuScenesTest, TheMenuFadesInOnTheTitleThenShowsTheGrid) {
    ASSERT_TRUE(Runtime().LoadSceneNow("LevelChooser"));
    RunFrames(2);
    EXPECT_GT(FaderAlpha(), 0.9f);
    RunSeconds(1.2);
    EXPECT_LT(FaderAlpha(), 0.01f);
    const auto result =
        Run("expect-active PlayButton\nwait 0.3\npress PlayButton\nexpect-active LevelButton_47\n"
            "expect-pref \"First Steps-Status\" available\n");
    EXPECT_TRUE(result.passed()) << result.message;
}

// Every level button lies whole on the screen, none covering another, at 16:9 and 4:3; a small window
// scrolls instead.
TEST_F(MenuScenesTest, TheLevelGridFitsTheScreenOrScrolls) {
    struct Size {
        int width, height;
        bool scrolls;
    };
    for (const Size& size : {Size{1280, 720, false}, Size{1920, 1080, false}, Size{1024, 768, false},
                             Size{1600, 1200, false}, Size{480, 640, true}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        engine::Screen::SetSize(size.width, size.height);
        level::GlobalData::skipSplash = true;
        ASSERT_TRUE(Runtime().LoadSceneNow("LevelChooser"));
        RunFrames(3);
        const auto* scroll = engine::GameObject::Find("LevelScroll")->GetComponent<engine::ScrollRect>();
        EXPECT_EQ(scroll->vertical, size.scrolls);
        if (size.scrolls) continue;
        const engine::Canvas* canvas = engine::GameObject::Find("Canvas")->GetComponent<engine::Canvas>();
        std::vector<engine::Rect> buttons;
        for (int i = 0; i < 48; ++i) {
            engine::GameObject* button = engine::GameObject::Find("LevelButton_" + std::to_string(i));
            ASSERT_NE(button, nullptr) << i;
            const engine::Rect r =
                engine::ScreenBounds(static_cast<engine::RectTransform&>(button->transform()), *canvas);
            EXPECT_TRUE(r.xMin() >= 0.0f && r.yMin() >= 0.0f && r.xMax() <= size.width &&
                        r.yMax() <= size.height)
                << "LevelButton_" << i;
            // The grid sized the button after it was built: its number and icon still sit on it.
            for (int k = 0; k < button->transform().childCount(); ++k) {
                auto& part = static_cast<engine::RectTransform&>(*button->transform().GetChild(k));
                const engine::Rect p = engine::ScreenBounds(part, *canvas);
                EXPECT_TRUE(p.xMin() >= r.xMin() - 0.5f && p.xMax() <= r.xMax() + 0.5f &&
                            p.yMin() >= r.yMin() - 0.5f && p.yMax() <= r.yMax() + 0.5f)
                    << "LevelButton_" << i << "/" << part.gameObject().name;
            }
            for (const engine::Rect& other : buttons) EXPECT_FALSE(other.Overlaps(r)) << "LevelButton_" << i;
            buttons.push_back(r);
        }
        EXPECT_GT(buttons[0].width, 0.06f * size.height) << "big enough for a child's finger";
    }
    level::GlobalData::skipSplash = false;
    engine::Screen::Reset();
}

TEST_F(MenuScenesTest, AVeryLongNameWithEmojiIsKeptToTheFieldsLimit) {
    ASSERT_TRUE(Runtime().LoadSceneNow("Certificate"));
    std::string name;
    for (int i = 0; i < 50; ++i) name += "Ana\xF0\x9F\xA6\x8A Lu\xC3\xADs ";  // fox emoji and an accent
    const auto result = Run("wait 1.2\ntype NameInput \"" + name + "\"\nexpect-text \"Ana\"\n");
    ASSERT_TRUE(result.passed()) << result.message;
    const auto* label = engine::GameObject::Find("NameLabel")->GetComponent<engine::Text>();
    EXPECT_EQ(engine::utf8::Decode(label->text).size(), 60u);
    EXPECT_TRUE(label->resizeTextForBestFit);
}

TEST_F(MenuScenesTest, TheTestSceneAnswersItsButton) {
    ASSERT_TRUE(Runtime().LoadSceneNow("Test"));
    const auto result =
        Run("expect-active 2,3\nexpect-text \"Tap the green button\"\npress TestButton\n"
            "expect-text \"Tapped 1 time\"\npress TestButton\nexpect-text \"Tapped 2 times\"\n");
    EXPECT_TRUE(result.passed()) << result.message;
}

// Music stored off: the first frame already shows the off button, one press switches it on (the strip then
// names a song, not a playlist), the next switches it off again.
TEST_F(MenuScenesTest, TheMusicButtonMatchesTheStoredChoiceAndEveryPressSwitches) {
    engine::PlayerPrefs::SetInt("MusicMuted", 1);
    ASSERT_TRUE(Runtime().LoadSceneNow("LevelChooser"));
    RunFrames(1);
    engine::GameObject* button = engine::GameObject::Find("MusicButton");
    ASSERT_NE(button, nullptr);
    const auto shown = [&] {
        const auto& sprite = button->GetComponent<engine::Image>()->sprite;
        return sprite ? sprite->name : std::string();
    };
    EXPECT_EQ(shown(), "UI/Music/Off");
    const auto result = Run("wait 1.2\npress MusicButton\nexpect-pref MusicMuted 0\n");
    ASSERT_TRUE(result.passed()) << result.message;
    EXPECT_EQ(shown(), "UI/Music/On");
    const std::string label = engine::GameObject::Find("MusicText")->GetComponent<engine::Text>()->text;
    EXPECT_EQ(label.find("Playlist"), std::string::npos) << label;
    EXPECT_NE(label.find("Now Playing: "), std::string::npos) << label;
    ASSERT_TRUE(Run("press MusicButton\nexpect-pref MusicMuted 1\n").passed());
    EXPECT_EQ(shown(), "UI/Music/Off");
}

// The test board is left by its back button or by Escape.
TEST_F(MenuScenesTest, TheTestSceneGoesBackToTheMenu) {
    for (const char* way : {"press BackButton\n", "key Escape\n"}) {
        ASSERT_TRUE(Runtime().LoadSceneNow("Test"));
        const auto result = Run(std::string("wait 0.2\n") + way + "wait 0.5\nexpect-scene LevelChooser\n");
        EXPECT_TRUE(result.passed()) << way << result.message;
    }
}

}  // namespace
}  // namespace menus
