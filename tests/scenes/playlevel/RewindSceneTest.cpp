// Going back in a run in the real level scene: the step-back button and key, the timeline's notches, marks,
// taps and drags, what the views show, and editing waiting for Stop.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/script/ScriptRunner.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/UiBuilding.h"
#include "level/play/GameManager.h"
#include "level/play/RunTimeline.h"
#include "tests/level/play/LevelFixtures.h"
#include "tests/scenes/playlevel/PlayLevelFixture.h"
#include "world/view/TheLost.h"

namespace scenes::playlevel::testing {
namespace {

using Assets::Scripts::WumpetLogic::WorldSnapshot;
using engine::InputEvent;
using engine::Vector2;
using level::testing::MakeLevel;

// A Wumpet whose stored program leads its soul to the portal: the soul is found on the fifth step.
std::shared_ptr<level::LevelData> LeadHome(const std::string& name) {
    // The Wumpet stands at 0,0, the bottom right cell of the drawing. Its four W steps take it
    // west past the soul beside it to the left edge, and the N step takes it up onto the portal.
    return MakeLevel(name, {"P . . . .", ". . . L W"}, {{0, 0, "W W W W N"}});
}

// Drives the level scene through its buttons, keys and finger events and reads the outcome from
// the manager's history and from world snapshots, so a test can compare a step reached by going
// back with the same step reached going forward.
class RewindSceneTest : public PlayLevelFixture {
protected:
    // It returns void because ASSERT_TRUE needs that. A failed assertion leaves this helper only,
    // and the test body goes on.
    void StartLevel(const char* name) {
        Start(LeadHome(name));
        RunSeconds(3.2);
        ASSERT_TRUE(Manager().SimulationReady());
    }
    // A snapshot is a value to compare with ==, which is how the tests tell that a rewound world
    // equals the one seen earlier.
    WorldSnapshot World() { return Manager().wumpetController->Capture(); }
    // Step 0 is the start of the run, so the number also indexes the vector from StepForward when
    // that began at the start.
    size_t Shown() { return Manager().runHistory.ShownStep(); }
    // Steps `count` times with the step button, answering the world before the first and after each.
    std::vector<WorldSnapshot> StepForward(int count) {
        // The first entry is the world before any press, so worlds[n] is the world after n presses
        // and four presses give five entries.
        std::vector<WorldSnapshot> worlds{World()};
        for (int i = 0; i < count; ++i) {
            // EXPECT rather than ASSERT, since a function that returns a value cannot use the
            // fatal form.
            EXPECT_TRUE(Press("StepButton"));
            RunFrames(2);
            worlds.push_back(World());
        }
        return worlds;
    }
    // Turns the object's rectangle into screen space through its root canvas, because finger
    // events are given in screen positions. A name that is not found records a failure and gives
    // the zero vector instead of following a null pointer.
    static Vector2 CentreOf(const std::string& name) {
        engine::GameObject* object = Object(name);
        EXPECT_NE(object, nullptr) << name;
        if (object == nullptr) return {};
        return engine::ScreenBounds(engine::ui::RectOf(*object), *engine::RootCanvasOf(object->transform()))
            .center();
    }
    // Each call uses finger 1, so a down, its moves and its up belong to one gesture. The frame
    // run after each event lets the scene handle it before the next is queued.
    void Finger(InputEvent::Type type, Vector2 at) {
        engine::Input::QueueEvent(InputEvent::Finger(type, 1, at));
        RunFrames(1);
    }
    // A missing view or sprite counts as not shown. Looking at the first TheLost is enough, as the
    // level holds one soul.
    bool SoulFigureShown() {
        auto* view = Object("LevelBase")->GetComponentInChildren<Assets::Scripts::GameWorld::TheLost>();
        return view != nullptr && view->lostSprite && view->lostSprite->enabled();
    }
};

TEST_F(RewindSceneTest, StepBackAndTheTimelineMoveThePausedRunToItsSteps) {
    StartLevel("Rewind Moves");
    level::GameManager& manager = Manager();
    const auto* timeline = Object("RunTimeline")->GetComponent<level::RunTimeline>();
    EXPECT_FALSE(timeline->Shown()) << "no run yet";

    // Four steps: the fifth finds the soul, and a win by stepping counts at once.
    const std::vector<WorldSnapshot> forward = StepForward(4);
    RunFrames(10);
    EXPECT_TRUE(manager.RunPaused());
    EXPECT_TRUE(timeline->Shown());
    EXPECT_FLOAT_EQ(Object("RunTimeline")->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
    // Four steps make five notches, because the start has its own notch 0.
    for (int step = 0; step <= 4; ++step) EXPECT_NE(Object("TimelineStep" + std::to_string(step)), nullptr);
    EXPECT_TRUE(Object("StopButton")) << "a paused run shows Stop, which goes back to the start";

    ASSERT_TRUE(Press("StepBackButton"));
    RunFrames(2);
    EXPECT_EQ(Shown(), 3u);
    EXPECT_EQ(World(), forward[3]);
    // The soul is not found before the fifth step, so its figure must still be visible at step 3.
    EXPECT_TRUE(SoulFigureShown());

    // The comma key goes back one step like the button, here from 3 to 2. Down and up get a frame
    // each.
    engine::Input::QueueEvent(InputEvent::Key(InputEvent::Type::KeyDown, engine::KeyCode::Comma));
    RunFrames(1);
    engine::Input::QueueEvent(InputEvent::Key(InputEvent::Type::KeyUp, engine::KeyCode::Comma));
    RunFrames(1);
    EXPECT_EQ(Shown(), 2u);
    EXPECT_EQ(World(), forward[2]);

    // A tap on a notch, then a drag from the start to the fourth notch.
    const Vector2 first = CentreOf("TimelineStep1");
    // Down and up at the same point make a tap, which jumps straight from step 2 to step 1.
    Finger(InputEvent::Type::FingerDown, first);
    Finger(InputEvent::Type::FingerUp, first);
    EXPECT_EQ(Shown(), 1u);
    EXPECT_EQ(World(), forward[1]);
    const Vector2 start = CentreOf("TimelineStep0");
    const Vector2 fourth = CentreOf("TimelineStep4");
    Finger(InputEvent::Type::FingerDown, start);
    // The touch alone already moves the run to the start, before the finger has been dragged or
    // lifted.
    EXPECT_EQ(Shown(), 0u);
    // Six even moves along the timeline. The last has i / 6 = 1 and so lands on the fourth notch,
    // where the finger is then lifted.
    for (int i = 1; i <= 6; ++i) Finger(InputEvent::Type::FingerMove, start + (fourth - start) * (i / 6.0f));
    Finger(InputEvent::Type::FingerUp, fourth);
    EXPECT_EQ(Shown(), 4u);
    EXPECT_EQ(World(), forward[4]);

    // Stepping on from a rewound step replays the same steps, up to the win.
    Finger(InputEvent::Type::FingerDown, first);
    Finger(InputEvent::Type::FingerUp, first);
    // The tap left the run at step 1, so the first press here must show step 2. Comparing with the
    // first pass shows that the replay takes the same course.
    for (std::size_t step = 2; step <= 4; ++step) {
        ASSERT_TRUE(Press("StepButton"));
        RunFrames(2);
        EXPECT_EQ(Shown(), step);
        EXPECT_EQ(World(), forward[step]);
    }
    // This fifth press finds the soul and wins. The result is stored under the level's name
    // followed by "-Status".
    ASSERT_TRUE(Press("StepButton"));
    RunFrames(2);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Rewind Moves-Status", ""), "beaten")
        << "found on the fifth step";
    EXPECT_FALSE(manager.RunPaused()) << "the win counts at once";
}

// Goes back while the program is running, not from a paused run as in the test above, then steps
// on and stops.
TEST_F(RewindSceneTest, StepBackPausesARunningRunAndStopStillResetsToTheStart) {
    StartLevel("Rewind Pauses");
    level::GameManager& manager = Manager();
    const WorldSnapshot start = World();
    ASSERT_TRUE(Press("PlayButton"));
    RunSeconds(2.0);
    ASSERT_TRUE(manager.runProgram);
    const size_t reached = Shown();
    // The step timer decides how far the run got, so later checks are relative to this number. At
    // least 2 leaves a step other than the start to go back to.
    ASSERT_GE(reached, 2u);
    ASSERT_TRUE(Press("StepBackButton"));
    RunFrames(2);
    EXPECT_FALSE(manager.runProgram) << "going back pauses the run";
    EXPECT_EQ(Shown(), reached - 1);
    RunSeconds(1.5);
    EXPECT_EQ(Shown(), reached - 1) << "paused: the step timer does not go on";
    EXPECT_TRUE(Object("StopButton")) << "a paused run shows Stop";

    ASSERT_TRUE(Press("StepButton"));
    RunFrames(2);
    EXPECT_EQ(Shown(), reached);
    ASSERT_TRUE(Press("StopButton"));
    RunFrames(10);
    EXPECT_TRUE(manager.runHistory.Empty());
    EXPECT_EQ(World(), start);
    EXPECT_FALSE(Object("RunTimeline")->GetComponent<level::RunTimeline>()->Shown());
    // Either the press is refused, or it goes through and the shown step stays 0. The && skips the
    // second check when the press fails.
    EXPECT_FALSE(Press("StepBackButton") && Shown() != 0) << "nothing to go back to";
}

TEST_F(RewindSceneTest, TheWumpetSelectedBeforePlayIsSelectedAgainAtStopAfterGoingBackAndOn) {
    StartLevel("Rewind Reselects");
    // The tap on tile 0 0 selects the Wumpet, and the active UndoButton is the sign of that
    // selection. The run then goes back one step and on again before Stop, after which the same
    // button must be active without another tap.
    const auto result = engine::script::RunScript(Runtime(),
                                                  "wait 1\n"
                                                  "tap-tile 0 0\n"
                                                  "expect-active UndoButton\n"
                                                  "press PlayButton\n"
                                                  "wait 1.2\n"
                                                  "press StepBackButton\n"
                                                  "press StepButton\n"
                                                  "wait 0.6\n"
                                                  "press StopButton\n"
                                                  "wait 0.2\n"
                                                  "expect-active UndoButton\n",
                                                  "reselect");
    EXPECT_TRUE(result.passed()) << result.message;
}

// Checks the manager's flag and the object named EditingLocked together at each stage: before the
// run, after two steps, after going back and after Stop.
TEST_F(RewindSceneTest, EditingWaitsForStopAndSaysSoByItsLook) {
    StartLevel("Rewind Locks");
    level::GameManager& manager = Manager();
    EXPECT_FALSE(manager.EditingLocked());
    EXPECT_FALSE(Object("EditingLocked"));
    StepForward(2);
    RunFrames(2);
    EXPECT_TRUE(manager.EditingLocked());
    EXPECT_TRUE(Object("EditingLocked")) << "a padlock beside the editing controls";
    ASSERT_TRUE(Press("StepBackButton"));
    RunFrames(2);
    EXPECT_TRUE(manager.EditingLocked()) << "a rewound step cannot be edited either";

    ASSERT_TRUE(Press("StopButton"));
    RunFrames(2);
    EXPECT_FALSE(manager.EditingLocked());
    EXPECT_FALSE(Object("EditingLocked"));
}

}  // namespace
}  // namespace scenes::playlevel::testing
