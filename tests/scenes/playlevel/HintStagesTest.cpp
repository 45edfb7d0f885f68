// The staged help in the real level scene, on a fixture level: offered after the hint and two stops,
// one stage per press, put away by an edit, "try again" when no answer comes in time, remembered.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/script/ScriptRunner.h"
#include "engine/storage/PlayerPrefs.h"
#include "level/play/GameManager.h"
#include "level/play/HintKeys.h"
#include "level/play/HintStages.h"
#include "level/play/Hints.h"
#include "tests/level/play/LevelFixtures.h"
#include "tests/scenes/playlevel/PlayLevelFixture.h"

namespace scenes::playlevel::testing {
namespace {

using engine::PlayerPrefs;
using level::testing::MakeLevel;

// The soul sees no light past the tree and the Wumpet below it; the Wumpet must lead it round to the
// portal.
std::shared_ptr<level::LevelData> RoundTheTree(const std::string& name) {
    return MakeLevel(name, {". . . .", "P . T L", ". . . W"});
}

// Shows the hint, closes it and plays and stops twice: then the help is offered.
constexpr const char* kUnlock =
    "wait 3.6\n"
    "press HintButton\n"
    "press HintCloseButton\n"
    "press PlayButton\n"
    "wait 0.3\n"
    "press StopButton\n"
    "press PlayButton\n"
    "wait 0.3\n"
    "press StopButton\n"
    "tap-tile 0 0\n";

class HintStagesTest : public PlayLevelFixture {
protected:
    level::HintStages& Stages() { return *Manager().GetComponent<level::HintStages>(); }
    void Run(const std::string& script) {
        const auto result = engine::script::RunScript(Runtime(), script, "hint stages");
        ASSERT_TRUE(result.passed()) << result.message;
    }
    // The search runs on its own thread while the headless clock races: frames go on, in real time,
    // until its answer is in (or a long while has passed).
    void Answered() {
        for (int frame = 0; frame < 2000 && Stages().Searching(); ++frame) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        RunFrames(2);
    }
    // Presses the button and waits for what it shows.
    void ShowMe() {
        Run("press ShowMeButton\n");
        Answered();
    }
    int Marks() {
        engine::GameObject* layer = engine::GameObject::Find("HintMarks");
        return layer ? static_cast<int>(layer->transform().childCount()) : -1;
    }
};

TEST_F(HintStagesTest, OfferedOnlyAfterTheHintAndTwoStops) {
    Start(RoundTheTree("Offer"));
    Run("wait 3.6\n"
        "press PlayButton\nwait 0.3\npress StopButton\n"
        "press PlayButton\nwait 0.3\npress StopButton\n");
    EXPECT_FALSE(Object("LevelCanvas/HUD/ShowMeButton")) << "stops before the hint do not count";
    Run("press HintButton\npress HintCloseButton\n"
        "press PlayButton\nwait 0.3\npress StopButton\n");
    EXPECT_FALSE(Object("LevelCanvas/HUD/ShowMeButton"));
    Run("press PlayButton\nwait 0.3\npress StopButton\n"
        "expect-active ShowMeButton\n");
}

TEST_F(HintStagesTest, StageOnePulsesWhatMatters) {
    Start(RoundTheTree("Stage One"));
    Run(kUnlock);
    ShowMe();
    const level::HintStages& stages = Stages();
    ASSERT_TRUE(stages.Showing());
    EXPECT_EQ(stages.stage, 1);
    const solver::Hint hint = stages.ShownHint();
    EXPECT_EQ(hint.lostSouls.size(), 1u);
    EXPECT_EQ(hint.portals.size(), 1u);
    EXPECT_EQ(Marks(),
              static_cast<int>(hint.lostSouls.size() + hint.portals.size() + hint.neededItems.size()));
    EXPECT_EQ(PlayerPrefs::GetInt(level::HintStageKey("Stage One", 1)), 1);
    EXPECT_EQ(Manager().wumpetController->Wumpets().front()->Status().Program->size(), 1u)
        << "the help never draws";
}

TEST_F(HintStagesTest, StageTwoTracesTheNextCellsWithTheHandAndStageThreeTheWholePath) {
    Start(RoundTheTree("Stage Two"));
    // A start north, to the soul: the hand goes on from there.
    Run(std::string(kUnlock) + "drag-tiles 0,0 1,0\n");
    ShowMe();
    ShowMe();
    level::HintStages& stages = Stages();
    ASSERT_TRUE(stages.Showing());
    EXPECT_EQ(stages.stage, 2);
    const solver::Hint hint = stages.ShownHint();
    EXPECT_FALSE(hint.cutBack);
    EXPECT_EQ(hint.resumeFrom, (Assets::Scripts::WumpetCommon::Position{1, 0}));
    // Three footprints and the hand.
    EXPECT_EQ(Marks(), 4);
    Run("expect-active HintMark\n");
    ShowMe();
    ASSERT_TRUE(stages.Showing());
    EXPECT_EQ(stages.stage, 3);
    EXPECT_EQ(Marks(), static_cast<int>(stages.ShownHint().wholePath.size()));
    EXPECT_EQ(PlayerPrefs::GetInt(level::HintStageKey("Stage Two", 2)), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(level::HintStageKey("Stage Two", 3)), 1);
}

TEST_F(HintStagesTest, AnEditPutsTheHelpAwayAndAWrongPathIsTakenBack) {
    Start(RoundTheTree("Taken Back"));
    // West along the bottom row, away from the soul, which only a path through 1,0 can reach.
    Run(std::string(kUnlock) + "drag-tiles 0,0 0,1 0,2 0,3\n");
    ShowMe();
    ShowMe();
    level::HintStages& stages = Stages();
    ASSERT_TRUE(stages.Showing());
    const solver::Hint hint = stages.ShownHint();
    if (hint.cutBack) {
        EXPECT_NE(hint.resumeFrom, (Assets::Scripts::WumpetCommon::Position{0, 3}));
    }
    EXPECT_GT(Marks(), 0);
    Run("drag-tiles 0,3 1,3\nframes 2\n");
    EXPECT_FALSE(stages.Showing());
    EXPECT_EQ(Marks(), 0);
}

TEST_F(HintStagesTest, NoAnswerInTimeSaysTryAgain) {
    Start(RoundTheTree("Too Slow"));
    Run(std::string(kUnlock));
    // No time at all: the search gives up before its first position.
    Stages().searchSeconds = 0.0f;
    ShowMe();
    Run("expect-active ShowMeTryAgain\n");
    EXPECT_FALSE(Stages().Showing());
    // Nothing was shown: the same stage is offered again, and no use is counted.
    EXPECT_EQ(Stages().stage, 0);
    EXPECT_EQ(PlayerPrefs::GetInt(level::HintStageKey("Too Slow", 1)), 0);
}

TEST_F(HintStagesTest, AWinRemembersTheHighestStageUsed) {
    Start(RoundTheTree("Won Helped"));
    Run(kUnlock);
    ShowMe();
    ShowMe();
    ShowMe();
    ASSERT_TRUE(Stages().Showing());
    // The child traces the whole path it was shown.
    std::string drag = "drag-tiles 0,0";
    const solver::Hint shown = Stages().ShownHint();
    for (const auto& cell : shown.wholePath)
        if (cell != Assets::Scripts::WumpetCommon::Position{0, 0})
            drag += " " + std::to_string(cell[0]) + "," + std::to_string(cell[1]);
    Run(drag + "\npress PlayButton\nwait 6\nexpect-pref \"Won Helped-Status\" beaten\n");
    EXPECT_EQ(PlayerPrefs::GetInt(level::HintStageAtWinKey("Won Helped")), 3);
}

// Two halves that a row of trees keeps apart, a Wumpet, a soul and a portal in each.
std::shared_ptr<level::LevelData> TwoHalves(const std::string& name) {
    return MakeLevel(name, {"P . T . P", "T . T . T", ". . T . .", "L W T W L"});
}

TEST_F(HintStagesTest, WithSeveralHappyWumpetsItNamesTheOneWhoseProgramMustChange) {
    Start(TwoHalves("Two Halves"));
    // The Wumpet at 0,1 is done: it leads its soul round to the portal at 3,0.
    Run(std::string(kUnlock) + "tap-tile 0 0\ntap-tile 0 1\ndrag-tiles 0,1 0,0 1,0 1,1 2,1 3,1 3,0\n");
    ShowMe();
    ASSERT_TRUE(Stages().Showing());
    EXPECT_EQ(Stages().ShownHint().wumpet, (Assets::Scripts::WumpetCommon::Position{0, 3}));
    // What matters, and a pulse on the Wumpet to draw for.
    const solver::Hint hint = Stages().ShownHint();
    EXPECT_EQ(Marks(),
              static_cast<int>(hint.lostSouls.size() + hint.portals.size() + hint.neededItems.size()) + 1);
}

TEST_F(HintStagesTest, ADialogueLevelShowsNoneOfIt) {
    auto level = MakeLevel("Scene 3 - Quiet Talk", {". . ."});
    level->showAffirmationOnWin = true;
    level->firstMessage = "Hello!";
    Start(level);
    RunSeconds(4.0);
    level::HintStages& stages = Stages();
    if (stages.tutorialController) stages.tutorialController->shownOnce = true;
    stages.stopsSinceHint = 5;
    RunFrames(2);
    EXPECT_FALSE(stages.Offered());
    EXPECT_FALSE(Object("LevelCanvas/HUD/ShowMeButton"));
    stages.ShowMe_OnClick();
    EXPECT_FALSE(stages.Searching());
    EXPECT_EQ(Marks(), 0);
}

}  // namespace
}  // namespace scenes::playlevel::testing
