#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game/GameResources.h"
#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/script/ScriptRunner.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "frame/pieces/SceneNames.h"
#include "menus/screens/LevelChooserController.h"
#include "platform/client/WebComms.h"
#include "puzzle/data/GlobalData.h"
#include "scenes/registry/SceneRegistry.h"
#include "tests/common/FocusNames.h"
#include "tests/common/GameScenesFixture.h"

namespace menus {
namespace {

namespace fs = std::filesystem;

// The game's real scenes on the headless backend, with the built assets and a fresh data directory.
class MenuScenesTest : public tests::GameScenesFixture {
protected:
    MenuScenesTest() : GameScenesFixture("wumpets-menus-") {}

    // The script continues from the scene and time the test has reached; it doesn't load anything
    // by itself.
    engine::script::ScriptResult Run(const std::string& script) {
        return engine::script::RunScript(Runtime(), script, "menus");
    }

    // A missing panel gives -1, which fails the "still dark" check but would pass the "faded" one,
    // so the first check also proves that the panel exists.
    static float FaderAlpha() {
        engine::GameObject* fader = engine::GameObject::Find("FaderPanel");
        return fader == nullptr ? -1.0f : fader->GetComponent<engine::RawImage>()->color.a;
    }
};

// The names that the game loads scenes by are the ones the builders register, at the same build indices,
// and no scene is registered without a name there.
TEST_F(MenuScenesTest, EveryNamedSceneIsRegisteredAtItsBuildIndex) {
    for (const scene_names::Scene& scene : scene_names::kAll) {
        SCOPED_TRACE(std::string(scene.name));
        EXPECT_EQ(engine::SceneManager::SceneNameForIndex(scene.buildIndex), scene.name);
    }
    EXPECT_EQ(engine::SceneManager::sceneCountInBuildSettings(),
              static_cast<int>(std::size(scene_names::kAll)));
}

TEST_F(MenuScenesTest, TheMenuFadesInOnTheTitleThenShowsTheGrid) {
    ASSERT_TRUE(Runtime().LoadSceneNow("LevelChooser"));
    RunFrames(2);
    EXPECT_GT(FaderAlpha(), 0.9f);
    RunSeconds(1.2);
    EXPECT_LT(FaderAlpha(), 0.01f);
    // Buttons count from 0, so LevelButton_47 is the last of 48. The stored status shows that the
    // chooser has run and opened the first level.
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
}

TEST_F(MenuScenesTest, AVeryLongNameWithEmojiIsKeptToTheFieldsLimit) {
    ASSERT_TRUE(Runtime().LoadSceneNow("Certificate"));
    std::string name;
    // One round is 10 code points in 14 bytes, so the name has 500 code points. A hex escape runs
    // on through any hex digit: the "s" after \xAD ends it, but a letter from a to f there would
    // be swallowed.
    for (int i = 0; i < 50; ++i) name += "Ana\xF0\x9F\xA6\x8A Lu\xC3\xADs ";  // fox emoji and an accent
    const auto result = Run("wait 1.2\ntype NameInput \"" + name + "\"\nexpect-text \"Ana\"\n");
    ASSERT_TRUE(result.passed()) << result.message;
    const auto* label = engine::GameObject::Find("NameLabel")->GetComponent<engine::Text>();
    // The limit counts code points, not bytes: 60 are exactly six rounds, or 84 bytes. Cutting by
    // bytes would give another count here.
    EXPECT_EQ(engine::utf8::Decode(label->text).size(), 60u);
    // Even 60 characters may be too wide for the line, so the label has to shrink its text.
    EXPECT_TRUE(label->resizeTextForBestFit);
}

// Two presses are needed to see both the singular and the plural wording, and that the count goes
// on rising.
TEST_F(MenuScenesTest, TheTestSceneAnswersItsButton) {
    ASSERT_TRUE(Runtime().LoadSceneNow("Test"));
    const auto result =
        Run("expect-active 2,3\nexpect-text \"Tap the green button\"\npress TestButton\n"
            "expect-text \"Tapped 1 time\"\npress TestButton\nexpect-text \"Tapped 2 times\"\n");
    EXPECT_TRUE(result.passed()) << result.message;
}

using tests::Focused;
using tests::FocusOrder;

// Where Tab goes on the menu screens, and where the focus starts: on what a child does next there.
TEST_F(MenuScenesTest, FocusOrderOnTheMenuScreens) {
    struct Case {
        const char* name;
        const char* scene;
        const char* script;
        const char* order;
        const char* focused;
    };
    const Case cases[] = {
        {"the title", "LevelChooser", "wait 1.2",
         "ZentrioButton MusicButton ReadAloudButton PlayButton LanguageButton", "PlayButton"},
        {"the grid of a fresh install", "LevelChooser", "wait 1.2\nkey Return",
         "ZentrioButton BackButton MusicButton LevelButton_0", "LevelButton_0"},
        {"the grid starts on the newest playable level", "LevelChooser",
         "set-pref \"First Steps-Status\" beaten\nset-pref \"Around the Trees-Status\" beaten\nwait 1.2\n"
         "key Return",
         "ZentrioButton BackButton MusicButton LevelButton_0 LevelButton_1 LevelButton_2", "LevelButton_2"},
        {"the certificate starts on the name; sharing waits for one", "Certificate", "wait 1.2",
         "ZentrioButton MenuButton NameInput SaveButton EmailCertificateButton", "NameInput"},
        {"the end scene starts on the way back; no certificate yet", "WinScreen", "wait 5", "MenuButton",
         "MenuButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Runtime().LoadSceneNow(c.scene));
        const auto result = Run(c.script);
        ASSERT_TRUE(result.passed()) << result.message;
        RunFrames(2);
        // The account button comes and goes with the overlay's own rules; the table is about the scene's.
        std::string order = FocusOrder();
        if (order.rfind("ZentrioButton ", 0) == 0 && std::string(c.order).rfind("ZentrioButton", 0) != 0)
            order = order.substr(14);
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(Focused(), c.focused);
    }
}

// The chooser's arrows move through its grid as it is laid out, and Return starts the level.
TEST_F(MenuScenesTest, TheChoosersArrowsFollowItsGrid) {
    ASSERT_TRUE(Runtime().LoadSceneNow("LevelChooser"));
    RunFrames(2);
    // Every level playable (the chooser starts again), the focus on the first.
    engine::GameObject::Find("LevelChooser")->GetComponent<LevelChooserController>()->UnlockAll();
    ASSERT_TRUE(Run("wait 1.2\nkey Return").passed());
    ASSERT_TRUE(engine::focus::SetFocused(engine::GameObject::Find("LevelButton_0")));
    const auto centre = [](const char* name) {
        const auto* rect = dynamic_cast<engine::RectTransform*>(&engine::GameObject::Find(name)->transform());
        return engine::ScreenBounds(*rect, *engine::RootCanvasOf(*rect)).center();
    };
    ASSERT_TRUE(Run("key RightArrow").passed());
    EXPECT_EQ(Focused(), "LevelButton_1");
    ASSERT_TRUE(Run("key DownArrow").passed());
    const std::string below = Focused();
    EXPECT_NEAR(centre(below.c_str()).x, centre("LevelButton_1").x, 1.0f) << below << " stands under it";
    EXPECT_LT(centre(below.c_str()).y, centre("LevelButton_1").y);
    ASSERT_TRUE(Run("key LeftArrow\nkey UpArrow").passed());
    EXPECT_EQ(Focused(), "LevelButton_0");
    const auto result = Run("key RightArrow\nkey Return\nwait 0.8\nexpect-scene PlayLevel");
    EXPECT_TRUE(result.passed()) << result.message;
    EXPECT_EQ(level::GlobalData::mapSelectedInMenu, "Around the Trees");
}

// On the certificate the keys take the name at once, and Return saves the picture.
TEST_F(MenuScenesTest, TheCertificateTakesANameAndReturnSaves) {
    ASSERT_TRUE(Runtime().LoadSceneNow("Certificate"));
    ASSERT_TRUE(Run("wait 1.2\nkey Return").passed());
    EXPECT_TRUE(engine::focus::Typing());
    engine::Input::QueueEvent(engine::InputEvent::TextTyped("Ana"));
    RunFrames(2);
    EXPECT_EQ(engine::GameObject::Find("NameLabel")->GetComponent<engine::Text>()->text, "Ana");
    engine::ScopedLogCapture log;
    ASSERT_TRUE(Run("key Return\nwait 1").passed());
    EXPECT_TRUE(log.Contains("Certificate: ")) << "Return in the field saves";
    EXPECT_FALSE(engine::focus::Typing());
}

// The hint beside the ring names the press as the last device used labels it.
TEST_F(MenuScenesTest, TheRingsHintFollowsTheLastControllerUsed) {
    using T = engine::InputEvent::Type;
    ASSERT_TRUE(Runtime().LoadSceneNow("LevelChooser"));
    RunSeconds(1.2);
    const auto hint = [] {
        const engine::GameObject* label = engine::GameObject::Find("FocusHintLabel");
        return label != nullptr ? label->GetComponent<engine::Text>()->text : std::string("no hint");
    };
    struct Case {
        const char* name;
        std::vector<engine::InputEvent> events;
        const char* label;
    };
    const Case cases[] = {
        {"a key", {engine::InputEvent::Key(T::KeyDown, engine::KeyCode::Tab)}, "Enter"},
        {"a known controller",
         {engine::InputEvent::PadDevice(T::PadAdded, 7, engine::PadKind::PlayStation),
          engine::InputEvent::Pad(T::PadDown, engine::PadButton::DpadDown, 7)},
         "\xC3\x97"},
        {"another kind plugged in and pressed",
         {engine::InputEvent::PadDevice(T::PadAdded, 8, engine::PadKind::Nintendo),
          engine::InputEvent::Pad(T::PadDown, engine::PadButton::DpadUp, 8)},
         "B"},
        {"a controller SDL does not know: neutral shapes, no letter",
         {engine::InputEvent::PadDevice(T::PadAdded, 9, engine::PadKind::Unknown),
          engine::InputEvent::Pad(T::PadDown, engine::PadButton::DpadDown, 9)},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const engine::InputEvent& e : c.events) engine::Input::QueueEvent(e);
        RunFrames(3);
        EXPECT_TRUE(engine::focus::RingShown());
        EXPECT_EQ(hint(), c.label);
    }
    engine::Input::QueueEvent(engine::InputEvent::Finger(T::FingerDown, 1, {5.0f, 5.0f}));
    RunFrames(2);
    EXPECT_FALSE(engine::focus::RingShown()) << "a touch hides the ring";
}

// The account's sign-in window without a pointer: it starts on the e-mail, Tab goes on to the password
// (typing at once), Escape leaves the field and then closes the window, back on the account button.
TEST_F(MenuScenesTest, TheSignInWindowIsUsedWithKeys) {
    // A platform to sign in to (never reached: nobody presses sign-in), so the window shows its form.
    setenv("WUMPETS_PLATFORM_URL", "http://127.0.0.1:9", 1);
    setenv("WUMPETS_PLATFORM_KEY", "key", 1);
    Corvane::Zentrio::WebComms::Reset();
    struct Unset {
        ~Unset() {
            unsetenv("WUMPETS_PLATFORM_URL");
            unsetenv("WUMPETS_PLATFORM_KEY");
        }
    } unset;
    ASSERT_TRUE(Runtime().LoadSceneNow("LevelChooser"));
    ASSERT_TRUE(Run("wait 1.2\nkey Tab").passed());
    ASSERT_TRUE(engine::focus::SetFocused(engine::GameObject::Find("ZentrioButton")));
    const auto open = [] {
        const engine::GameObject* window = engine::GameObject::Find("SignInPanel");
        return window != nullptr && window->GetComponent<engine::FocusScope>()->IsOpen();
    };
    ASSERT_TRUE(Run("key Return\nwait 1").passed());
    ASSERT_TRUE(open());
    EXPECT_EQ(Focused(), "EmailInput");
    EXPECT_EQ(FocusOrder(), "SignInPanelClose EmailInput PasswordInput LoginButton")
        << "kept inside the window";
    ASSERT_TRUE(Run("key Tab").passed());
    EXPECT_EQ(Focused(), "PasswordInput");
    EXPECT_TRUE(engine::focus::Typing());
    ASSERT_TRUE(Run("key Escape").passed());
    EXPECT_FALSE(engine::focus::Typing());
    EXPECT_TRUE(open());
    ASSERT_TRUE(Run("key Escape\nwait 1").passed());
    EXPECT_FALSE(open());
    EXPECT_EQ(Focused(), "ZentrioButton");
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
