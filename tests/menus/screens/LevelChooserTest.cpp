/*
 * Starts the level chooser on a headless engine and checks which buttons can be pressed, how they
 * are numbered and marked, and what a press or a shortcut key does. A test writes the stored
 * progress first and then calls Start, because the controller settles its buttons from the
 * preferences as it starts. The preferences live in a temporary directory named after the running
 * test, so progress from one test does not reach another. The small scenes registered here hold at
 * most one marker object, which shows that a load really happened.
 */
#include "menus/screens/LevelChooserController.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/play/HintKeys.h"
#include "menus/screens/LevelButtonLook.h"
#include "puzzle/data/GlobalData.h"
#include "puzzle/data/LevelData.h"

namespace menus {
namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

// The asset name goes into the chooser's file list, while the map name is what the preference keys
// are built from, as in "A-Status". The two differ for each entry, so mixing them up would fail a
// test.
struct Level {
    std::string asset;
    std::string mapName;
};

// Five levels: two puzzles, a dialogue, two puzzles.
const std::vector<Level> kLevels = {
    {"L01_A", "A"}, {"L02_B", "B"}, {"Scene01_Talk", "Scene 1 - Talk"}, {"L03_C", "C"}, {"L04_D", "D"}};

class LevelChooserTest : public engine::testing::HeadlessFixture {
protected:
    void SetUp() override {
        dataDir_ = fs::temp_directory_path() /
                   ("wumpets-chooser-" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was cut short may have left its directory behind, and old statuses would
        // change what a fresh install shows.
        fs::remove_all(dataDir_);
        engine::SetPersistentDataPath(dataDir_.string());
        engine::SceneManager::RegisterScene("PlayLevel", 1,
                                            [] { engine::GameObject::Create("PlayLevelBuilt"); });
    }
    void TearDown() override {
        HeadlessFixture::TearDown();
        // The preferences are closed before their directory is deleted, so no file in it is still
        // in use.
        PlayerPrefs::Close();
        engine::SetPersistentDataPath("");
        fs::remove_all(dataDir_);
    }

    // The chooser with one button per level (a number label and a hidden dialogue icon each), started.
    LevelChooserController* Start(const std::map<std::string, std::string>& statuses, int highest = 0,
                                  bool haveHighest = false) {
        // Statuses are keyed by map name, and they have to be stored before the component exists.
        for (const auto& [name, status] : statuses) PlayerPrefs::SetString(name + "-Status", status);
        // A separate flag is needed because 0 is a value worth storing: it tells a stored zero
        // from a key that was never written.
        if (haveHighest) PlayerPrefs::SetInt("HighestLevel", highest);
        engine::GameObject* object = engine::GameObject::Create("Chooser");
        auto* chooser = object->AddComponent<LevelChooserController>([&](LevelChooserController& c) {
            // Files and buttons are filled in step, so index i means the same level in both lists
            // and in kLevels.
            for (const Level& entry : kLevels) {
                auto data = std::make_shared<level::LevelData>();
                data->mapName = entry.mapName;
                c.levelFiles.push_back({entry.asset, data});
                c.levelButtons.push_back(MakeButton("Button")->ref<engine::Button>());
            }
            c.certificateButton = MakeButton("Certificate")->ref<engine::Button>();
        });
        // The controller needs a frame to start; after it, callers can read the buttons straight
        // away.
        RunFrames(1);
        return chooser;
    }

    // The order of the children matters: the label is child 0 and the icon child 1, which is where
    // the numbering test looks for it. The "?" would still be there if the controller failed to
    // write a number.
    engine::Button* MakeButton(const std::string& name) {
        engine::GameObject* object = engine::GameObject::CreateWith<engine::RectTransform>(name);
        engine::GameObject* label = engine::GameObject::CreateWith<engine::RectTransform>("Label");
        label->transform().SetParent(&object->transform(), false);
        label->AddComponent<engine::Text>()->text = "?";
        engine::GameObject* icon = engine::GameObject::CreateWith<engine::RectTransform>("DialogLevelIcon");
        icon->transform().SetParent(&object->transform(), false);
        icon->SetActive(false);
        return object->AddComponent<engine::Button>();
    }

    static std::vector<bool> Playable(const LevelChooserController& chooser) {
        std::vector<bool> playable;
        for (const auto& button : chooser.levelButtons) playable.push_back(button->interactable());
        return playable;
    }

    fs::path dataDir_;
};

// The stored map goes from map name to status, and playable holds one value for each entry of
// kLevels, with the dialogue at index 2.
struct StatusCase {
    const char* what;
    std::map<std::string, std::string> stored;
    std::vector<bool> playable;
};

// A level is playable when it is the first, when its own status is "available" or "beaten", or
// when the level just before it is beaten. With only C beaten, A opens as the first, C by its own
// status and D as its successor, while B and the dialogue stay locked.
TEST_F(LevelChooserTest, PlayableLevelsFollowTheStoredStatuses) {
    const std::vector<StatusCase> cases = {
        {"fresh install: only the first", {}, {true, false, false, false, false}},
        {"a beaten level opens the next", {{"A", "beaten"}}, {true, true, false, false, false}},
        {"beaten in a row, dialogue included",
         {{"A", "beaten"}, {"B", "beaten"}, {"Scene 1 - Talk", "beaten"}},
         {true, true, true, true, false}},
        {"available stays playable but opens nothing",
         {{"C", "available"}},
         {true, false, false, true, false}},
        {"a gap: beaten after a locked level still opens its successor",
         {{"C", "beaten"}},
         {true, false, false, true, true}},
        {"texts that are neither value count as locked",
         {{"A", "BEATEN"}, {"B", "won"}},
         {true, false, false, false, false}},
        {"a beaten level that no longer exists changes nothing",
         {{"Gone", "beaten"}},
         {true, false, false, false, false}},
    };
    for (const StatusCase& row : cases) {
        SCOPED_TRACE(row.what);
        // Start only adds keys, so statuses from the row before would otherwise still count.
        PlayerPrefs::DeleteAll();
        LevelChooserController* chooser = Start(row.stored);
        EXPECT_EQ(Playable(*chooser), row.playable);
        // The first level is stored as available unless it is beaten; promotions are not stored.
        const std::string first = PlayerPrefs::GetString("A-Status");
        // The match is exact: in the row that stores "BEATEN" for A, the text is replaced by
        // "available".
        EXPECT_EQ(first, row.stored.contains("A") && row.stored.at("A") == "beaten" ? "beaten" : "available");
        // Rows that store B themselves would have the key anyway. In the row with only A beaten, B
        // is playable and still gets no key.
        if (!row.stored.contains("B")) {
            EXPECT_FALSE(PlayerPrefs::HasKey("B-Status"));
        }
        engine::Destroy(&chooser->gameObject());
        RunFrames(1);
    }
}

// The limit lies between 14 and 15; the negative and the huge value check that nothing odd happens
// far from it. Each row overwrites the same key, so the preferences need no clearing in between.
TEST_F(LevelChooserTest, CertificateButtonOpensAboveFourteen) {
    const std::vector<std::pair<int, bool>> cases = {
        {0, false}, {14, false}, {15, true}, {-5, false}, {1000000000, true}};
    for (const auto& [highest, enabled] : cases) {
        SCOPED_TRACE(highest);
        LevelChooserController* chooser = Start({}, highest, true);
        EXPECT_EQ(chooser->certificateButton->interactable(), enabled);
        engine::Destroy(&chooser->gameObject());
        RunFrames(1);
    }
}

TEST_F(LevelChooserTest, ButtonsAreNumberedNamedAndMarked) {
    LevelChooserController* chooser = Start({});
    // A dialogue shows no number and does not use one up, so the level after it continues with 3.
    // Object names count all entries from 0, which is why LevelButton_1 shows "2".
    const std::vector<std::string> numbers = {"1", "2", "", "3", "4"};
    for (std::size_t i = 0; i < kLevels.size(); ++i) {
        engine::GameObject& button = chooser->levelButtons[i]->gameObject();
        EXPECT_EQ(button.name, "LevelButton_" + std::to_string(i));
        EXPECT_EQ(button.GetComponentInChildren<engine::Text>(true)->text, numbers[i]);
        const bool dialogue = i == 2;
        EXPECT_EQ(button.transform().GetChild(1)->gameObject().activeSelf(), dialogue) << i;
    }
    // The controller writes the numbers into the level data too, with 0 for a dialogue.
    EXPECT_EQ(chooser->levelFiles[2].data->mapNumber, 0);
    EXPECT_EQ(chooser->levelFiles[4].data->mapNumber, 4);
    EXPECT_EQ(level::GlobalData::levelNames,
              (std::vector<std::string>{"A", "B", "Scene 1 - Talk", "C", "D"}));
}

// A level won tracing the whole path the staged help showed wears a heart; any other win keeps its star.
TEST_F(LevelChooserTest, ALevelWonWithTheWholePathShownGetsItsOwnMark) {
    // A has both the stage and the win, B was won at a lower stage, and C has the stage but no
    // win, so only A may get the helped sprite.
    PlayerPrefs::SetInt(level::HintStageAtWinKey("A"), 3);
    PlayerPrefs::SetInt(level::HintStageAtWinKey("B"), 2);
    PlayerPrefs::SetInt(level::HintStageAtWinKey("C"), 3);
    LevelChooserController* chooser = Start({{"A", "beaten"}, {"B", "beaten"}, {"C", "available"}});
    // The sprites are empty because the checks compare pointers, not pictures.
    auto beaten = std::make_shared<engine::Sprite>();
    auto helped = std::make_shared<engine::Sprite>();
    std::vector<LevelButtonLook*> looks;
    for (const auto& button : chooser->levelButtons) {
        auto* look = button->gameObject().AddComponent<LevelButtonLook>([&](LevelButtonLook& l) {
            l.beatenSprite = beaten;
            l.helpedSprite = helped;
            l.image = button->gameObject().AddComponent<engine::Image>()->ref<engine::Image>();
        });
        looks.push_back(look);
    }
    // The looks were added after the chooser had started, so the statuses must be applied once
    // more to reach them.
    chooser->UpdateLevelStatus();
    EXPECT_EQ(looks[0]->image->sprite, helped);
    EXPECT_EQ(looks[1]->image->sprite, beaten);
    EXPECT_NE(looks[3]->image->sprite, helped) << "not beaten: no mark of a win";
}

TEST_F(LevelChooserTest, ChoosingALevelSetsTheGlobalsAndLoadsThePlayLevelScene) {
    LevelChooserController* chooser = Start({{"A", "beaten"}});
    chooser->levelsToBugOn = {"C"};
    // No level has been chosen yet, so returning must not start a load, even with a level in
    // levelsToBugOn.
    chooser->ReturnFromBugger();
    EXPECT_FALSE(engine::SceneManager::IsLoadPending());

    // B is open only because A is beaten. It is not in levelsToBugOn, so the press goes on to the
    // scene and levelSelectedToSeeBugger stays empty.
    chooser->levelButtons[1]->Press();
    EXPECT_EQ(level::GlobalData::mapSelectedInMenu, "B");
    EXPECT_EQ(level::GlobalData::nextMap, "Scene 1 - Talk");
    EXPECT_EQ(chooser->levelSelectedToSeeBugger, "");
    // The scene is loaded with a delay: it is not there 0.5 seconds after the press, but it is by
    // 0.7.
    RunSeconds(0.5);
    EXPECT_EQ(engine::GameObject::Find("PlayLevelBuilt"), nullptr);
    RunSeconds(0.2);
    EXPECT_NE(engine::GameObject::Find("PlayLevelBuilt"), nullptr);
}

TEST_F(LevelChooserTest, ALockedButtonDoesNothing) {
    LevelChooserController* chooser = Start({});
    // The global outlives a single test, so the check compares with its value before the press
    // instead of expecting it empty.
    const std::string before = level::GlobalData::mapSelectedInMenu;
    chooser->levelButtons[3]->Press();
    EXPECT_EQ(level::GlobalData::mapSelectedInMenu, before);
}

// The grown-ups' shortcuts answer only when the game was started with them switched on.
TEST_F(LevelChooserTest, ShiftKeysUnlockForgetAndOpenTheTestBoardOnlyWithDeveloperKeys) {
    // This scene is left empty on purpose: a reload then removes the chooser without building a
    // new one that would store statuses again.
    engine::SceneManager::RegisterScene("LevelChooser", 0, [] {});
    engine::SceneManager::RegisterScene("Test", 4, [] { engine::GameObject::Create("TestBuilt"); });
    const auto shifted = [&](engine::KeyCode key) {
        using Type = engine::InputEvent::Type;
        // Shift is queued ahead of the key, so it already counts as held when the key goes down in
        // the same frame. Both are released afterwards, leaving nothing held for the next call.
        engine::Input::QueueEvent(engine::InputEvent::Key(Type::KeyDown, engine::KeyCode::LeftShift));
        engine::Input::QueueEvent(engine::InputEvent::Key(Type::KeyDown, key));
        RunFrames(1);
        engine::Input::QueueEvent(engine::InputEvent::Key(Type::KeyUp, key));
        RunFrames(1);
        engine::Input::QueueEvent(engine::InputEvent::Key(Type::KeyUp, engine::KeyCode::LeftShift));
        RunFrames(1);
    };

    level::GlobalData::devKeys = false;
    Start({{"A", "beaten"}});
    for (engine::KeyCode key : {engine::KeyCode::U, engine::KeyCode::C, engine::KeyCode::T}) shifted(key);
    EXPECT_EQ(PlayerPrefs::GetString("A-Status"), "beaten");
    EXPECT_NE(PlayerPrefs::GetInt("HighestLevel"), 36);
    EXPECT_NE(engine::GameObject::Find("Chooser"), nullptr) << "no scene was loaded";

    level::GlobalData::devKeys = true;
    Start({{"A", "beaten"}, {"B", "beaten"}});
    shifted(engine::KeyCode::U);
    // Unlocking overwrites "beaten" as well, so A and B lose their wins.
    for (const Level& entry : kLevels)
        EXPECT_EQ(PlayerPrefs::GetString(entry.mapName + "-Status"), "available");
    EXPECT_EQ(PlayerPrefs::GetInt("HighestLevel"), 36);
    EXPECT_EQ(engine::GameObject::Find("Chooser"), nullptr) << "the menu scene is loaded again";

    Start({});
    shifted(engine::KeyCode::C);
    EXPECT_FALSE(PlayerPrefs::HasKey("HighestLevel"));
    // A chooser that starts stores "available" for the first level, so this key stays away only
    // because the reloaded scene has none.
    EXPECT_FALSE(PlayerPrefs::HasKey("A-Status"));

    Start({});
    shifted(engine::KeyCode::T);
    RunFrames(2);
    EXPECT_NE(engine::GameObject::Find("TestBuilt"), nullptr);
}

}  // namespace
}  // namespace menus
