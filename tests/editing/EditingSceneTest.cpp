// The editing side of the real "PlayLevel" scene on the headless backend, over a small fixture level:
// gestures as scripted touches, the commands with what they paint, the hold menus, undo and redo, and a
// long run of random touches that must leave every program a path the simulation accepts.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/game/GameResources.h"
#include "editing/camera/CameraControls.h"
#include "editing/input/GridKeys.h"
#include "editing/input/InputManager.h"
#include "editing/menus/HoldMenus.h"
#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/resources/Resources.h"
#include "engine/script/ScriptRunner.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuilding.h"
#include "frame/pieces/AffirmationUI.h"
#include "frame/pieces/ReadAloud.h"
#include "level/play/GameManager.h"
#include "level/play/Hints.h"
#include "level/tiles/MapTileMono.h"
#include "puzzle/data/GlobalData.h"
#include "puzzle/data/TextMap.h"
#include "puzzle/program/ProgramInfo.h"
#include "scenes/registry/SceneRegistry.h"
#include "tests/common/FocusNames.h"
#include "tests/common/GameScenesFixture.h"
#include "world/view/FakeConjourer.h"
#include "world/view/Wumpet.h"

namespace {

namespace fs = std::filesystem;
using Assets::Scripts::GameWorld::Wumpet;
using Assets::Scripts::WumpetCommon::Position;
using Assets::Scripts::WumpetCommon::ThingTypes::MakeStep;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramDirection;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepList;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepType;
using editing::InputManager;
using engine::Input;
using engine::InputEvent;
using engine::Vector2;

constexpr const char* kFixtureName = "Editing Fixture";

// What the level lets the player do, copied field by field into LevelData. Tests fill it by
// position, in the order drop, split, rocks, lost, fire, so moving a field here changes the
// meaning of the braced lists below.
struct Features {
    bool drop = true;
    bool split = true;
    bool rocks = true;
    bool lost = false;
    bool fire = true;
};

// A 5 x 5 meadow: happy Wumpets A on (0, 0) and B on (0, 4), a sad Wumpet on (4, 4) walking south twice,
// a tree on (1, 1), a fence on the west side of (3, 0), a lost soul on (4, 0) and a portal on (2, 4).
std::shared_ptr<level::LevelData> FixtureLevel(const Features& f) {
    // Rows are given from north to south, so the first string is x = 4 and the last x = 0, and
    // each row runs from west to east, so its first letter is y = 4. The T is the fourth letter of
    // the fourth string, which makes it (1, 1). North adds one to x and west adds one to y, in the
    // scripts and expected programs too.
    auto level = std::make_shared<level::LevelData>();
    std::string error;
    EXPECT_TRUE(
        level::ReadTextMap({"S . . . L", ". . . . .", "P . . . .", ". . . T .", "W . . . W"}, *level, error))
        << error;
    level->mapName = kFixtureName;
    level->mapNumber = 7;
    level->allowDropNodes = f.drop;
    level->allowSplitNodes = f.split;
    level->allowToggleRocks = f.rocks;
    level->allowToggleLost = f.lost;
    level->allowToggleFire = f.fire;
    const level::MapGrid& grid = level->map();
    // The two steps lead from (4, 4) over (3, 4) to the portal on (2, 4). A sad Wumpet cannot be
    // given a path by touch, so its program has to come with the level.
    grid.At(4, 4)->Program = {MakeStep(ProgramStepType::Direction, 4, 4, ProgramDirection::MoveSouth),
                              MakeStep(ProgramStepType::Direction, 3, 4, ProgramDirection::MoveSouth)};
    grid.At(3, 0)->fences[static_cast<size_t>(level::MapDirection::West)] = true;
    return level;
}

// Talks to the real scene in two ways: Run plays a text script of taps, drags, keys and button
// presses, and Finger queues single touch events. Steps and State turn the result into one line of
// text, so a case is a script beside the text it should leave, and a failure prints both.
class EditingSceneTest : public tests::GameScenesFixture {
protected:
    EditingSceneTest() : GameScenesFixture("wumpets-editing-") {}

    // Loads the fixture level and waits until its Wumpets stand on the grid.
    void Load(const Features& features = {}) {
        // Each call builds a new level and loads the scene again, so a case starts from the
        // fixture's own programs. Both pointers are fetched anew, because the old ones belong to
        // the scene before. A failed assertion leaves only this method; the calling test goes on.
        const auto level = FixtureLevel(features);
        engine::Resources::Register<level::LevelData>("MapFiles/EditingFixture", level);
        level::GlobalData::mapSelectedInMenu = kFixtureName;
        ASSERT_TRUE(Runtime().LoadSceneNow("PlayLevel"));
        RunSeconds(3.5);
        manager = engine::GameObject::Find("GameManager")->GetComponent<level::GameManager>();
        input = manager->gameObject().GetComponent<InputManager>();
        ASSERT_NE(input, nullptr);
        ASSERT_TRUE(manager->SimulationReady());
    }

    // A failed script is reported with the runner's message, but the assertion returns from Run
    // alone, so the test carries on to its own checks.
    void Run(const std::string& script) {
        const auto result = engine::script::RunScript(Runtime(), script, "editing");
        ASSERT_TRUE(result.passed()) << result.message;
    }

    // Finds whoever stands on the tile at the moment of the call. A Wumpet that has walked off is
    // no longer found at its start, so tests that run programs either hold on to the Wumpet or
    // read the null as movement.
    Wumpet* WumpetOn(int x, int y) const { return manager->GetWumpetOnTile({x, y}); }
    level::MapTileMono* Tile(int x, int y) const { return manager->GetMapTile({x, y}); }

    // Writes one entry per step: cell, kind, direction, and after a slash the branch where a split
    // has one. A split on (2, 0) going north with a branch to the west reads 2,0 split N/W. The
    // two tables are indexed by the enum values, so their order has to follow the enums.
    static std::string Steps(const ProgramStepList& list) {
        static const char* kDir[] = {"-", "N", "S", "E", "W"};
        static const char* kType[] = {"", "drop ", "stop ", "split ", "end "};
        std::string text;
        for (const auto& step : list) {
            if (!text.empty()) text += " ";
            text += std::to_string(step->SX) + "," + std::to_string(step->SY) + " " +
                    kType[static_cast<int>(step->stepType)] + kDir[static_cast<int>(step->moveDir)];
            if (step->splitDir != ProgramDirection::DontMove)
                text += std::string("/") + kDir[static_cast<int>(step->splitDir)];
        }
        return text;
    }

    // Who is selected, where the cursor is, what A's program is, which menus are open.
    std::string State() const {
        std::string selected = "none";
        // The Wumpets are told apart by the cells they start on, and A's program is read through
        // its cell without a check, so State is for moments when they stand at their starts. B's
        // program is left out; a test that needs it adds it.
        if (input->selectedWumpet.get() == WumpetOn(0, 0)) selected = "A";
        if (input->selectedWumpet.get() == WumpetOn(0, 4)) selected = "B";
        if (input->selectedWumpet.get() == WumpetOn(4, 4)) selected = "sad";
        std::string menus;
        if (input->showingAdvancedProgrammingUI) menus += " node";
        if (input->showingWumpetLikesUI) menus += " likes";
        if (input->showingWumpetTrashUI) menus += " trash";
        return "selected " + selected + "; cursor " + std::to_string(input->currentCursorCoords[0]) + "," +
               std::to_string(input->currentCursorCoords[1]) +
               "; A: " + Steps(*WumpetOn(0, 0)->GetProgram()) +
               "; menus:" + (menus.empty() ? " none" : menus);
    }

    // Touches pushed one frame at a time: for what scripts cannot say (two fingers, a touch from the UI).
    Vector2 TilePoint(int x, int y) const {
        // Worked out on each call from the camera as it is now, so the point is still on its tile
        // after the camera has moved. The depth is dropped, as a touch has only x and y.
        const engine::Vector3 screen =
            engine::Camera::main()->WorldToScreenPoint(Tile(x, y)->gameObject().transform().position());
        return {screen.x, screen.y};
    }
    void Finger(InputEvent::Type type, int finger, Vector2 at) {
        Input::QueueEvent(InputEvent::Finger(type, finger, at));
        RunFrames(1);
    }

    // Neither pointer owns anything. Both belong to the scene loaded last, so a test that loads a
    // scene without Load has to set them again before it calls WumpetOn, Tile or State.
    level::GameManager* manager = nullptr;
    InputManager* input = nullptr;
};

TEST_F(EditingSceneTest, GesturesDoWhatTheyShould) {
    struct Case {
        const char* name;
        const char* script;
        const char* state;
    };
    // After drawing, the cursor stands one cell past the last step: three steps north from (0, 0)
    // end the list with 2,0 N and put the cursor on (3, 0). Erasing leaves the cursor's cell as a
    // step without a direction, hence 1,0 - after dragging back, while an untouched program is a
    // single end step. A hold of 1.3 seconds opens a menu where there is one; 0.8 still counts as
    // a tap.
    const Case cases[] = {
        {"a tap on a Wumpet selects it, the cursor on its program's end", "tap-tile 0 0",
         "selected A; cursor 0,0; A: 0,0 end -; menus: none"},
        {"a second tap deselects it", "tap-tile 0 0\ntap-tile 0 0",
         "selected none; cursor 0,0; A: 0,0 end -; menus: none"},
        {"a tap on another Wumpet switches", "tap-tile 0 0\ntap-tile 0 4",
         "selected B; cursor 0,4; A: 0,0 end -; menus: none"},
        {"a drag over three tiles presses three arrows", "tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0 3,0",
         "selected A; cursor 3,0; A: 0,0 N 1,0 N 2,0 N; menus: none"},
        {"dragging back erases", "tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0 3,0\ndrag-tiles 3,0 2,0 1,0",
         "selected A; cursor 1,0; A: 0,0 N 1,0 -; menus: none"},
        {"a drag from an unselected Wumpet selects it and draws", "drag-tiles 0,0 1,0",
         "selected A; cursor 1,0; A: 0,0 N; menus: none"},
        {"a tap on a neighbour of the cursor presses that arrow", "tap-tile 0 0\ntap-tile 1 0",
         "selected A; cursor 1,0; A: 0,0 N; menus: none"},
        {"a tap on a path cell away from the cursor that can move moves the cursor there",
         "tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0 3,0 4,0\nhold-tile 1 0 1.3\npress SplitNodeButton\ntap-tile 4 "
         "0",
         "selected A; cursor 4,0; A: 0,0 N 1,0 split N 2,0 N 3,0 N; menus: none"},
        {"a tap on a middle cell of the path keeps the cursor",
         "tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0 3,0\ntap-tile 1 0",
         "selected A; cursor 3,0; A: 0,0 N 1,0 N 2,0 N; menus: none"},
        {"a tap on a cell off the path keeps the cursor",
         "tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0\ntap-tile 3 3",
         "selected A; cursor 2,0; A: 0,0 N 1,0 N; menus: none"},
        {"a tree refuses the path", "tap-tile 0 0\ndrag-tiles 0,0 1,0 1,1",
         "selected A; cursor 1,0; A: 0,0 N; menus: none"},
        {"a fence refuses the path", "tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0 3,0 3,1",
         "selected A; cursor 3,0; A: 0,0 N 1,0 N 2,0 N; menus: none"},
        {"a sad Wumpet is shown, not edited", "tap-tile 4 4\ndrag-tiles 4,4 4,3",
         "selected sad; cursor 0,0; A: 0,0 end -; menus: none"},
        {"a hold on a sad Wumpet opens nothing and ends like a tap", "hold-tile 4 4 1.3",
         "selected sad; cursor 0,0; A: 0,0 end -; menus: none"},
        {"a drag from another Wumpet is about that one", "tap-tile 0 0\ndrag-tiles 0,4 1,4",
         "selected B; cursor 1,4; A: 0,0 end -; menus: none"},
        {"a hold on a happy Wumpet selects it and opens its likes and trash", "hold-tile 0 0 1.3",
         "selected A; cursor 0,0; A: 0,0 end -; menus: likes trash"},
        {"a hold on a path cell opens the node menu",
         "tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0\nhold-tile 1 0 1.3",
         "selected A; cursor 2,0; A: 0,0 N 1,0 N; menus: node"},
        {"a short hold is a tap",
         "tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0 3,0 4,0\nhold-tile 1 0 1.3\npress SplitNodeButton\nhold-tile "
         "4 0 0.8",
         "selected A; cursor 4,0; A: 0,0 N 1,0 split N 2,0 N 3,0 N; menus: none"},
        {"a new touch on the grid closes the menus", "hold-tile 0 0 1.3\ntap-tile 3 3",
         "selected A; cursor 0,0; A: 0,0 end -; menus: none"},
        {"a tap beside an open menu only closes it", "hold-tile 0 0 1.3\ntap-tile 1 0",
         "selected A; cursor 0,0; A: 0,0 end -; menus: none"},
        {"a drag beside an open menu only closes it", "hold-tile 0 0 1.3\ndrag-tiles 0,0 1,0 2,0",
         "selected A; cursor 0,0; A: 0,0 end -; menus: none"},
        {"a drop point leaves the cursor",
         "tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0\nhold-tile 1 0 1.3\npress DropNodeButton",
         "selected A; cursor 2,0; A: 0,0 N 1,0 drop N; menus: none"},
        {"a split point takes the cursor, and its branch is drawn from there",
         "tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0 3,0\nhold-tile 2 0 1.3\npress SplitNodeButton\ndrag-tiles 2,0 "
         "2,1",
         "selected A; cursor 2,1; A: 0,0 N 1,0 N 2,0 split N/W; menus: none"},
        {"removing a node puts the cursor at the program's end",
         "tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0\nhold-tile 1 0 1.3\npress DropNodeButton\ntap-tile 0 "
         "0\ntap-tile 0 0\n"
         "hold-tile 1 0 1.3\npress RemoveNodeButton",
         "selected A; cursor 2,0; A: 0,0 N 1,0 N; menus: none"},
        {"cancel closes the node menu",
         "tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0\nhold-tile 1 0 1.3\npress CancelNodeButton",
         "selected A; cursor 2,0; A: 0,0 N 1,0 N; menus: none"},
        {"trash leaves the start",
         "tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0\nhold-tile 0 0 1.3\npress TrashButton",
         "selected A; cursor 0,0; A: 0,0 end -; menus: none"},
        {"undo and redo on the HUD, a drag taken back as a whole",
         "tap-tile 0 0\ndrag-tiles 0,0 1,0\ndrag-tiles 1,0 2,0 3,0\npress UndoButton\npress UndoButton\n"
         "press RedoButton",
         "selected A; cursor 1,0; A: 0,0 N; menus: none"},
        {"while the programs run nothing is drawn; stop selects the Wumpet again",
         "tap-tile 0 0\npress PlayButton\nwait 0.5\ndrag-tiles 0,1 0,2\ntap-tile 0 2\npress StopButton\nwait "
         "0.5",
         "selected A; cursor 0,0; A: 0,0 end -; menus: none"},
        {"the HUD control ends the selection", "tap-tile 0 0\npress DeselectButton",
         "selected none; cursor 0,0; A: 0,0 end -; menus: none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        Run(c.script);
        EXPECT_EQ(State(), c.state);
    }
}

// The keys and the pad on the grid do what the touches do: each case plays a touch script and a key (or
// pad) script from a fresh load and compares what they leave.
TEST_F(EditingSceneTest, KeysAndPadOnTheGridDoWhatTouchesDo) {
    // The expected result is measured, not written down: the State left by the touches is the
    // yardstick for the keys. A change in what touches do moves both sides, so it is the gesture
    // table above that pins the touch side.
    struct Case {
        const char* name;
        const char* touch;
        const char* keys;
    };
    // The key cursor starts on the first Wumpet, A on (0, 0). With nothing selected the arrows
    // walk it over the tiles, so four presses of Left reach B on (0, 4); with a Wumpet selected
    // the same arrows draw, one step a press.
    const Case cases[] = {
        {"Return selects, Up draws north, one step a press", "tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0 3,0",
         "key Return\nkey UpArrow\nkey UpArrow\nkey UpArrow"},
        {"the arrow back erases", "tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0 3,0\ndrag-tiles 3,0 2,0 1,0",
         "key Return\nkey UpArrow\nkey UpArrow\nkey UpArrow\nkey DownArrow\nkey DownArrow"},
        {"Left is west, and a tree refuses the step", "tap-tile 0 0\ndrag-tiles 0,0 1,0 1,1",
         "key Return\nkey UpArrow\nkey LeftArrow"},
        {"a fence refuses the step across it", "tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0 3,0 3,1",
         "key Return\nkey UpArrow\nkey UpArrow\nkey UpArrow\nkey LeftArrow"},
        {"Right is east, off the grid nothing", "tap-tile 0 4\ndrag-tiles 0,4 0,3 0,2",
         "key LeftArrow\nkey LeftArrow\nkey LeftArrow\nkey LeftArrow\nkey Return\nkey RightArrow\nkey "
         "RightArrow"},
        {"Escape deselects; the cursor goes back to the first Wumpet and walks to another",
         "tap-tile 0 0\ndrag-tiles 0,0 1,0\npress DeselectButton\ntap-tile 0 4",
         "key Return\nkey UpArrow\nkey Escape\nkey LeftArrow\nkey LeftArrow\nkey LeftArrow\nkey LeftArrow\n"
         "key Return"},
        {"Return on the path's end looks for a cell; Return there goes on from it",
         "tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0 3,0\ntap-tile 1 0",
         "key Return\nkey UpArrow\nkey UpArrow\nkey UpArrow\nkey Return\nkey DownArrow\nkey DownArrow\nkey "
         "Return"},
        {"Return on the selected Wumpet deselects it", "tap-tile 0 0\ntap-tile 0 0",
         "key Return\nkey Return"},
        {"holding Return on a Wumpet opens its likes and trash", "hold-tile 0 0 1.3", "hold-key Return 1.3"},
        {"holding Return on the path opens the node menu",
         "tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0\nhold-tile 2 0 1.3",
         "key Return\nkey UpArrow\nkey UpArrow\nhold-key Return 1.3"},
        {"Backspace takes the last step back",
         "tap-tile 0 0\ndrag-tiles 0,0 1,0\ndrag-tiles 1,0 2,0\npress UndoButton",
         "key Return\nkey UpArrow\nkey UpArrow\nkey Backspace"},
        {"the pad alike: A, the D-pad, X",
         "tap-tile 0 0\ndrag-tiles 0,0 1,0\ndrag-tiles 1,0 2,0\npress UndoButton",
         "pad a\npad dpup\npad dpup\npad x"},
        {"B deselects", "tap-tile 0 0\ntap-tile 0 0", "pad a\npad b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        Run(c.touch);
        // Kept as text because the second Load replaces the scene, with the Wumpets and the input
        // manager that State reads.
        const std::string touched = State();
        Load();
        Run(c.keys);
        EXPECT_EQ(State(), touched);
    }
}

// Zoomed in on a large level, the camera brings the cursor's tile in from the screen's edges.
TEST_F(EditingSceneTest, TheCameraFollowsTheCursorToEveryCorner) {
    level::GlobalData::mapSelectedInMenu = "The Big Journey";
    ASSERT_TRUE(Runtime().LoadSceneNow("PlayLevel"));
    RunSeconds(7.0);
    auto* game = engine::GameObject::Find("GameManager")->GetComponent<level::GameManager>();
    auto* keys = game->gameObject().GetComponent<editing::GridKeys>();
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(engine::focus::Focused(), &game->gameObject()) << "the grid has the focus";
    // As close as the zoom goes, most of the level is off the screen.
    engine::Camera* camera = engine::Camera::main();
    // The lower bound is the narrowest view the controller allows, so it has no reason to change
    // this value back. With so little in view, the cursor cannot cross the level and stay visible
    // unless the camera follows.
    camera->fieldOfView = camera->gameObject().GetComponent<editing::CameraController>()->zoomBounds.x;
    const int width = game->mapTileObjects.Width();
    const int height = game->mapTileObjects.Height();
    // First into the corner (0, 0): Down and Right in pairs, width plus height times, more than
    // either side needs from wherever the cursor begins, as presses at an edge change nothing.
    // Then Up width times and Left height times, one more each than the way takes. A level of 8 by
    // 6 gets 14 pairs, 8 Up and 6 Left, and ends on (7, 5).
    std::string walk;
    for (int i = 0; i < width + height; ++i) walk += "key DownArrow\nkey RightArrow\n";
    for (int i = 0; i < width; ++i) walk += "key UpArrow\n";
    for (int i = 0; i < height; ++i) walk += "key LeftArrow\n";
    Run(walk + "wait 0.5");
    ASSERT_TRUE(keys->cursor().has_value());
    EXPECT_EQ(*keys->cursor(), (editing::GridKeys::Position{width - 1, height - 1})) << "the far corner";
    engine::Rect tile;
    // FocusBounds fills the rectangle and reports whether there is one. For upright rectangles,
    // two opposite corners inside the screen mean that the whole tile is inside.
    ASSERT_TRUE(keys->FocusBounds(tile));
    const engine::Rect screen{0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height())};
    EXPECT_TRUE(screen.Contains(tile.min()) && screen.Contains(tile.max()));
}

using tests::Focused;
using tests::FocusOrder;

// Where Tab goes on the level's screens, and where the focus starts on each.
TEST_F(EditingSceneTest, FocusOrderOnTheLevelsScreens) {
    // The order holds the names Tab visits, separated by spaces, and focused is where the focus
    // rests after the script. An open menu or panel is expected to list its own buttons alone, so
    // nothing behind it can be reached.
    struct Case {
        const char* name;
        const char* script;
        const char* order;
        const char* focused;
    };
    const char* const hud = "ZentrioButton BackButton HintButton MusicButton";
    const Case cases[] = {
        {"editing: the grid first, then the HUD in reading order", "frames 1",
         "GameManager {hud} SpeedButton StepBackButton StepButton PlayButton", "GameManager"},
        {"a Wumpet selected: undo and deselect join, row by row", "key Return\nkey UpArrow",
         "GameManager {hud} UndoButton SpeedButton DeselectButton StepBackButton StepButton PlayButton",
         "GameManager"},
        {"the likes and trash menus keep the focus", "hold-key Return 1.3\nwait 0.3",
         "RockToggle FireToggle TrashButton", "RockToggle"},
        {"the node menu", "key Return\nkey UpArrow\nhold-key Return 1.3\nwait 0.3",
         "DropNodeButton SplitNodeButton CancelNodeButton", "DropNodeButton"},
        {"the hint", "press HintButton\nwait 0.5", "HintCloseButton HintSpeakerButton", "HintCloseButton"},
        {"the win panel starts on the next level", "win\nwait 3.5", "MenuButton ReplayButton NextButton",
         "NextButton"},
        {"running: the grid keeps the focus, Stop replaces Play", "key P\nwait 0.5",
         "GameManager {hud} SpeedButton StepBackButton StepButton StopButton", "GameManager"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        std::string script = c.script;
        // The word win is handled here before the script runs: the manager wins the level, and the
        // word with its line break, four characters, is cut off, so that only the wait is left to
        // play.
        if (script.rfind("win\n", 0) == 0) {
            manager->WinLevel();
            script = script.substr(4);
        }
        Run(script);
        RunFrames(2);
        std::string order = c.order;
        // Five is the length of {hud}. The cases with an open menu do not have the mark, and their
        // order stays as written.
        if (const auto at = order.find("{hud}"); at != std::string::npos) order.replace(at, 5, hud);
        EXPECT_EQ(FocusOrder(), order);
        EXPECT_EQ(Focused(), c.focused);
    }
}

// Escape (or B) closes the top panel and nothing under it; with nothing open it deselects, then goes back.
TEST_F(EditingSceneTest, EscapeClosesEachPanel) {
    // Says whether the named panel holds an open focus scope. A missing object or one without a
    // scope counts as closed, which is why the loop demands an open panel before Escape: a wrong
    // name fails there and cannot pass as a closed panel afterwards.
    auto open = [](const char* name) {
        const engine::GameObject* object = engine::GameObject::Find(name);
        const auto* scope = object != nullptr ? object->GetComponent<engine::FocusScope>() : nullptr;
        return scope != nullptr && scope->IsOpen();
    };
    struct Case {
        const char* name;
        // Preparation that the script does not cover, run right after the load and skipped when
        // empty. The lambdas capture this and not the manager, so they reach the manager of the
        // scene just loaded.
        std::function<void()> before;
        const char* script;
        const char* panel;  // open before Escape, closed after
        const char* state;  // the selection and menus after, or the scene gone to
    };
    const Case cases[] = {
        {"the likes and trash menus",
         {},
         "hold-key Return 1.3\nwait 0.3",
         "WorldMenus",
         "selected A; cursor 0,0; A: 0,0 end -; menus: none"},
        {"the node menu, by B",
         {},
         "pad a\npad dpup\nhold-pad a 1.3\nwait 0.3",
         "WorldMenus",
         "selected A; cursor 1,0; A: 0,0 N; menus: none"},
        {"the hint",
         {},
         "press HintButton\nwait 0.5",
         "HintPanel",
         "selected none; cursor 0,0; A: 0,0 end -; menus: none"},
        {"the how-to slides", [this] { manager->howToPlayUI_2->Show(); }, "wait 0.5", "HowTo2",
         "selected none; cursor 0,0; A: 0,0 end -; menus: none"},
        {"the dialogue's box about leaving the game",
         [this] {
             manager->affirmationUI->ShowAffirmation("Hi", "A", "B", "One", "Two", "Three", "Four", true);
         },
         "wait 2.5\n{answer}wait 2.5\n{answer}wait 0.6", "AffirmationUI/WholeShebang/ConfirmBox",
         "selected none; cursor 0,0; A: 0,0 end -; menus: none"},
        {"a selection, deselected",
         {},
         "key Return",
         nullptr,
         "selected none; cursor 0,0; A: 0,0 end -; menus: none"},
        {"the win panel goes to the menu", [this] { manager->WinLevel(); }, "wait 3.5", "WinPanel",
         "LevelChooser"},
        {"nothing open goes back", {}, "frames 1", nullptr, "LevelChooser"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        if (c.before) c.before();
        // With voices (known once the level runs) an answer is heard on its first press, chosen on its
        // second.
        std::string script = c.script;
        // Each {answer} becomes one press of Return, or two when answers are read aloud first, so
        // the dialogue case with its two answers gets two or four presses. The loop searches from
        // the start each time and ends because the text put in does not contain the mark.
        const char* answer = menus::ReadAloud::ReadsAsShown() ? "key Return\nkey Return\n" : "key Return\n";
        for (auto at = script.find("{answer}"); at != std::string::npos; at = script.find("{answer}"))
            script.replace(at, 8, answer);
        Run(script);
        const bool pad = std::string(c.script).find("pad") != std::string::npos;
        const std::string panel = c.panel != nullptr ? c.panel : "";
        // The box about leaving sits inside the dialogue and is judged by whether the blocker
        // image catches touches, not by a focus scope. Closing it must leave the dialogue's own
        // scope open.
        const bool box = panel.find("ConfirmBox") != std::string::npos;
        if (box) {
            EXPECT_TRUE(manager->affirmationUI->blockerImage->raycastTarget) << "the box is up";
        } else if (!panel.empty()) {
            EXPECT_TRUE(open(c.panel));
        }
        Run(std::string(pad ? "pad b" : "key Escape") + "\nwait 0.8");
        // For the cases that leave the level, the state text is a scene name. State must not be
        // called there, because its pointers belong to the scene just left.
        if (std::string(c.state) == "LevelChooser") {
            EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "LevelChooser");
            continue;
        }
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "PlayLevel");
        if (box) {
            EXPECT_FALSE(manager->affirmationUI->blockerImage->raycastTarget);
            EXPECT_TRUE(open("AffirmationUI")) << "the dialogue itself stays";
        } else if (!panel.empty()) {
            EXPECT_FALSE(open(c.panel));
        }
        EXPECT_EQ(State(), c.state);
    }
}

// P / Start runs and stops, F / Y switches fast-forward, N / Back takes one step: wherever the focus is.
TEST_F(EditingSceneTest, RunStepAndSpeedHaveKeys) {
    Load();
    Run("key Tab\nkey Tab\nkey F");
    EXPECT_TRUE(manager->fastForward);
    Run("pad y");
    EXPECT_FALSE(manager->fastForward);
    Run("key P\nwait 0.7");
    EXPECT_TRUE(manager->runProgram);
    Run("pad start\nwait 0.2");
    EXPECT_FALSE(manager->runProgram);
    Run("press HintButton\nwait 0.5\nkey P\nwait 0.2");
    EXPECT_FALSE(manager->runProgram) << "Play lies behind the open hint, out of a touch's reach too";
    Run("key Escape\nwait 0.5");
    // Reads the Wumpet's row indirectly: while somebody stands on (4, 4) it is 4, and an empty
    // tile is taken as 3, the next cell south.
    const auto sadX = [this] { return WumpetOn(4, 4) != nullptr ? 4 : 3; };
    Run("key N\nwait 0.2");
    EXPECT_EQ(sadX(), 3) << "the sad Wumpet took its first step south";
}

// A drag draws from where the finger goes down, on shipped levels as a child plays them: "First Steps"
// has its Wumpet on 0,3 in the bottom row, "Two Ways" on 1,4 with one way out, east.
TEST_F(EditingSceneTest, APathGrowsOnlyWhereTheFingerDraws) {
    // Each case runs on a shipped level with a path prepared before the gesture under test. The
    // text in seen is built from Steps, the cursor and the selection, much like State but for the
    // Wumpet the case names.
    struct Case {
        const char* name;
        const char* level;
        Position wumpet;
        const char* script;
        const char* seen;  // the Wumpet's program, the cursor, whether it is selected
    };
    const char* twoSteps = "tap-tile 0 3\ndrag-tiles 0,3 1,3 1,2\n";
    // Leaves a main path east from (1, 4) to (1, 2) and, from the split on (1, 3), a branch south
    // to (0, 3), where the cursor stays. The main path's end is therefore not where the cursor is.
    const char* branch =
        "tap-tile 1 4\ndrag-tiles 1,4 1,3 1,2\nhold-tile 1 3 1.3\npress SplitNodeButton\n"
        "drag-tiles 1,3 0,3\n";
    // What counts is where the drag leaves the old path. From the Wumpet on (0, 3) to (0, 2) it
    // does so at once, and drawing starts over. Over (1, 3) and (1, 2) it retraces the path and
    // adds only what lies beyond, 1,2 E and 1,1 S. In the last case the undo takes back the branch
    // but not the split point, which is then printed as split E with no slash.
    const Case cases[] = {
        {"from the Wumpet along the bottom row: a new path, not a U",
         "First Steps",
         {0, 3},
         "drag-tiles 0,3 0,2 0,1 0,0",
         "0,3 E 0,2 E 0,1 E; cursor 0,0; selected"},
        {"one undo brings the old path back",
         "First Steps",
         {0, 3},
         "drag-tiles 0,3 0,2 0,1 0,0\npress UndoButton",
         "0,3 N 1,3 E; cursor 1,2; selected"},
        {"from the path's end it draws on",
         "First Steps",
         {0, 3},
         "drag-tiles 1,2 1,1",
         "0,3 N 1,3 E 1,2 E; cursor 1,1; selected"},
        {"from the Wumpet along the path it draws on from the end",
         "First Steps",
         {0, 3},
         "drag-tiles 0,3 1,3 1,2 1,1 0,1",
         "0,3 N 1,3 E 1,2 E 1,1 S; cursor 0,1; selected"},
        {"from the middle of the path off it: nothing",
         "First Steps",
         {0, 3},
         "drag-tiles 1,3 2,3 2,2",
         "0,3 N 1,3 E; cursor 1,2; selected"},
        {"from off the path, even through the cursor's neighbour: nothing",
         "First Steps",
         {0, 3},
         "drag-tiles 2,1 2,2 1,1",
         "0,3 N 1,3 E; cursor 1,2; selected"},
        {"after a hold that opened nothing, a tap still deselects",
         "First Steps",
         {0, 3},
         "hold-tile 1 2 1.3\ntap-tile 0 3",
         "0,3 N 1,3 E; cursor 0,0; none selected"},
        {"after the branch, the main path goes on from its end",
         "Two Ways",
         {1, 4},
         "drag-tiles 1,2 1,1 2,1",
         "1,4 E 1,3 split E/S 1,2 E 1,1 N; cursor 2,1; selected"},
        {"from the Wumpet along the path, the branch stays",
         "Two Ways",
         {1, 4},
         "drag-tiles 1,4 1,3 1,2 1,1",
         "1,4 E 1,3 split E/S 1,2 E; cursor 1,1; selected"},
        {"from a split point along the main path, it draws on from the end",
         "Two Ways",
         {1, 4},
         "press UndoButton\ndrag-tiles 1,3 1,2 1,1",
         "1,4 E 1,3 split E 1,2 E; cursor 1,1; selected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        level::GlobalData::mapSelectedInMenu = c.level;
        ASSERT_TRUE(Runtime().LoadSceneNow("PlayLevel"));
        RunSeconds(3.5);
        manager = engine::GameObject::Find("GameManager")->GetComponent<level::GameManager>();
        input = manager->gameObject().GetComponent<InputManager>();
        // Past the how-to slides (two on "First Steps", the split introduction on "Two Ways") and the hint,
        // as a child closes them first.
        const bool firstSteps = c.wumpet == Position{0, 3};
        // Slides and hint lie in front of the grid, so they have to go before a touch can draw.
        // The waits give each one time to come up or leave before the next press.
        Run(std::string("wait 1.5\npress HowToNextButton\n") +
            (firstSteps ? "wait 0.6\npress HowToNextButton\n" : "") + "wait 1.5\npress HintCloseButton");
        Run(std::string(firstSteps ? twoSteps : branch) + c.script);
        Wumpet* wumpet = WumpetOn(c.wumpet[0], c.wumpet[1]);
        ASSERT_NE(wumpet, nullptr);
        EXPECT_EQ(Steps(*wumpet->GetProgram()) + "; cursor " + std::to_string(input->currentCursorCoords[0]) +
                      "," + std::to_string(input->currentCursorCoords[1]) +
                      (input->selectedWumpet.get() == wumpet ? "; selected" : "; none selected"),
                  c.seen);
    }
}

// Where a drag cannot draw, the cursor's cell pulses for a while; moving the cursor ends the pulse.
TEST_F(EditingSceneTest, ADragThatCannotDrawShowsWhereDrawingGoesOn) {
    Load();
    Run("tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0");
    // Both signs are needed, a running tween and a highlight that can be seen. A tint without a
    // running tween is no pulse.
    auto pulsing = [&](int x, int y) {
        return Tile(x, y)->tileHighlightTween->enabled() &&
               Tile(x, y)->tileHighlightRenderer->material()->color().a > 0.0f;
    };
    EXPECT_FALSE(pulsing(2, 0));
    // The finger goes down on (3, 3), away from the path, so nothing is drawn. The pulse belongs
    // on (2, 0), where the cursor waits, and not under the finger.
    Run("drag-tiles 3,3 3,2");
    EXPECT_TRUE(pulsing(2, 0));
    EXPECT_FALSE(pulsing(3, 3));
    RunSeconds(2.0);
    EXPECT_FALSE(pulsing(2, 0)) << "the pulse ends by itself";
    // A second pulse is started and cut short: the tap on (3, 0), next to the cursor, draws a step
    // and moves the cursor there. (2, 0) keeps a tint as the way back, so its alpha proves
    // nothing, and the test compares red and blue with the cursor's colour instead.
    Run("drag-tiles 3,3 3,2\ntap-tile 3 0");
    EXPECT_EQ(input->currentCursorCoords, (Position{3, 0}));
    EXPECT_FALSE(Tile(2, 0)->tileHighlightRenderer->material()->color().r == input->pathColor_Cursor.r &&
                 Tile(2, 0)->tileHighlightRenderer->material()->color().b == input->pathColor_Cursor.b)
        << "the old cursor cell is tinted as the way back, not pulsing";
}

TEST_F(EditingSceneTest, ATouchFromTheUiOrWithTwoFingersStartsNoGesture) {
    Load();
    Run("tap-tile 0 0");
    // Down on the undo button, then over the cursor's neighbours, up on the grid.
    auto* undo = engine::GameObject::Find("UndoButton");
    ASSERT_NE(undo, nullptr);
    engine::Vector2 over{};
    {
        // The button's centre on the screen, the way a script presses it.
        const auto corners =
            engine::ScreenCorners(engine::ui::RectOf(*undo), *engine::RootCanvasOf(undo->transform()));
        over = (corners[0] + corners[2]) * 0.5f;
    }
    Finger(InputEvent::Type::FingerDown, 1, over);
    // The touch belongs to the button it began on, even while it passes over (1, 0) and (2, 0), so
    // no arrow may come of it. Sending the same point three times keeps the finger on the
    // neighbour for several frames.
    for (int i = 0; i < 3; ++i) Finger(InputEvent::Type::FingerMove, 1, TilePoint(1, 0));
    Finger(InputEvent::Type::FingerMove, 1, TilePoint(2, 0));
    Finger(InputEvent::Type::FingerUp, 1, TilePoint(2, 0));
    RunFrames(2);
    EXPECT_EQ(State(), "selected A; cursor 0,0; A: 0,0 end -; menus: none");

    // Two fingers, one of them moving from the cursor onto its neighbour: the camera's gesture only.
    Finger(InputEvent::Type::FingerDown, 1, TilePoint(0, 0));
    // The second finger lands before the first one moves, so there are already two when the first
    // crosses to (1, 0), a move that alone would draw a step north. Lifting them one after the
    // other must not draw it either.
    Finger(InputEvent::Type::FingerDown, 2, TilePoint(3, 3));
    for (int i = 0; i < 3; ++i) Finger(InputEvent::Type::FingerMove, 1, TilePoint(1, 0));
    Finger(InputEvent::Type::FingerUp, 2, TilePoint(3, 3));
    Finger(InputEvent::Type::FingerUp, 1, TilePoint(1, 0));
    RunFrames(2);
    EXPECT_EQ(Steps(*WumpetOn(0, 0)->GetProgram()), "0,0 end -");

    // A drag that ends off the grid keeps its per-touch state until a touch ends over a tile.
    Finger(InputEvent::Type::FingerDown, 1, TilePoint(0, 0));
    for (int i = 0; i < 3; ++i) Finger(InputEvent::Type::FingerMove, 1, TilePoint(1, 0));
    // Pixel (2, 2) lies in the corner of the screen, off the grid. The step to (1, 0) has been
    // drawn on the way there, and the flag and the first cell stay set until the tap on (3, 3)
    // ends over a tile. That tap is neither on the path nor beside the cursor, so the program
    // remains 0,0 N.
    Finger(InputEvent::Type::FingerMove, 1, {2.0f, 2.0f});
    Finger(InputEvent::Type::FingerUp, 1, {2.0f, 2.0f});
    EXPECT_TRUE(input->startedDrawingPath);
    EXPECT_TRUE(input->initialHitTileCoords.has_value());
    Run("tap-tile 3 3");
    EXPECT_FALSE(input->startedDrawingPath);
    EXPECT_FALSE(input->initialHitTileCoords.has_value());
    EXPECT_EQ(Steps(*WumpetOn(0, 0)->GetProgram()), "0,0 N");
}

// What one tile shows of a program: the five pieces with their colours, the centre's rotation, the drop
// marker and the neighbour tint.
struct TileLook {
    // Textures are compared by address, so two looks match when they show the very same texture
    // objects, not ones with equal pixels.
    std::vector<const engine::Texture2D*> pieces;
    std::vector<engine::Color> colors;
    float rotation = 0.0f;
    bool painted = false;
    const engine::Texture2D* marker = nullptr;
    engine::Color tint;
    // Colours and rotation are compared without a tolerance, which holds undo and redo to
    // restoring the very same values.
    bool operator==(const TileLook& other) const {
        auto same = [](const engine::Color& a, const engine::Color& b) {
            return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
        };
        // The tint pulses, so only its colour and whether it shows are compared.
        const bool sameTint = tint.r == other.tint.r && tint.g == other.tint.g && tint.b == other.tint.b &&
                              (tint.a > 0.0f) == (other.tint.a > 0.0f);
        // The sizes are compared before the loop, which reads the other tile's colours by the same
        // index.
        if (pieces != other.pieces || rotation != other.rotation || painted != other.painted ||
            marker != other.marker || !sameTint || colors.size() != other.colors.size())
            return false;
        for (size_t i = 0; i < colors.size(); ++i)
            if (!same(colors[i], other.colors[i])) return false;
        return true;
    }
};

// Lets the tests check what the player sees and not only what a program holds. Look reads one
// tile's materials, Board does so for all 25 cells, Difference names the first cell where two
// boards part, and Centre reduces a tile to a word such as CenterStraight@90.
class EditingLookTest : public EditingSceneTest {
protected:
    TileLook Look(int x, int y) const {
        TileLook look;
        level::MapTileMono* tile = Tile(x, y);
        const auto& materials = tile->programmingMeshRenderer->materials();
        // Pieces and colours are stored by material index, and index 4 is the centre, the one
        // whose _Rotation is read. With any other number of materials the rotation counts as 0, so
        // the read stays inside the list.
        for (const auto& material : materials) {
            look.pieces.push_back(material->mainTexture().get());
            look.colors.push_back(material->color());
        }
        look.rotation = materials.size() == 5 ? materials[4]->GetFloat("_Rotation") : 0.0f;
        look.painted = tile->programmingMeshRenderer->enabled();
        look.marker = tile->objectRenderer ? tile->objectRenderer->material()->mainTexture().get() : nullptr;
        look.tint = tile->tileHighlightRenderer->material()->color();
        return look;
    }
    std::map<std::string, TileLook> Board() const {
        std::map<std::string, TileLook> board;
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y) board[std::to_string(x) + "," + std::to_string(y)] = Look(x, y);
        return board;
    }
    // The first cell whose look differs, for failure messages; empty when the boards are the same.
    static std::string Difference(const std::map<std::string, TileLook>& a,
                                  const std::map<std::string, TileLook>& b) {
        // Both boards must have the same cells, as at throws on a missing one. The reasons listed
        // are a selection: a colour that differs in green alone adds no word, but the cell with
        // its colon is still returned, so the result is not empty and the caller's comparison
        // fails.
        for (const auto& [cell, look] : a) {
            const TileLook& other = b.at(cell);
            if (look == other) continue;
            std::string what = cell + ":";
            if (look.pieces != other.pieces) what += " pieces";
            if (look.rotation != other.rotation) what += " rotation";
            if (look.painted != other.painted) what += " painted";
            if (look.marker != other.marker) what += " marker";
            if ((look.tint.a > 0.0f) != (other.tint.a > 0.0f) || look.tint.r != other.tint.r) what += " tint";
            if (look.colors.size() == other.colors.size())
                for (size_t i = 0; i < look.colors.size(); ++i)
                    if (look.colors[i].r != other.colors[i].r || look.colors[i].a != other.colors[i].a)
                        what += " colour" + std::to_string(i);
            return what;
        }
        return "";
    }
    // Gives the address of a loaded texture for comparison with what a tile shows. That works as
    // long as the tile was painted with the same loaded object.
    static const engine::Texture2D* Piece(const char* path) {
        return engine::Resources::Load<engine::Texture2D>(path).get();
    }
    // The centre piece and its rotation, "-" for an unpainted tile.
    std::string Centre(int x, int y) const {
        // The text is the texture's name under Path and the angle with its fraction cut off. A
        // painted tile whose centre matches none of the names gives a question mark, so an
        // unexpected piece is not mistaken for an unpainted tile. A painted tile needs its five
        // materials here, since piece 4 is read without a check.
        const TileLook look = Look(x, y);
        if (!look.painted) return "-";
        const char* names[] = {"Start",
                               "EndSquare",
                               "Square",
                               "SplitStart",
                               "SplitStartNoDir",
                               "SplitEnd",
                               "CenterStraight",
                               "CenterCurved",
                               "Faint/DotsStraight",
                               "Faint/DotsCurved",
                               "Faint/DashesStraight",
                               "Faint/DashesCurved"};
        for (const char* name : names)
            if (look.pieces[4] == Piece((std::string("Path/") + name).c_str()))
                return std::string(name) + "@" + std::to_string(static_cast<int>(look.rotation));
        return "?";
    }
};

TEST_F(EditingLookTest, CommandsPaintTheirCells) {
    Load();
    // The cursor has to move twice. The split on (2, 0) takes it there, so the branch can be drawn
    // west to (2, 2); the tap on (3, 0) then returns it to the main path's end, around which the
    // tints are checked. The drop point on (1, 0) leaves it alone.
    Run("tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0 3,0\nhold-tile 2 0 1.3\npress SplitNodeButton\ndrag-tiles 2,0 "
        "2,1 2,2\n"
        "tap-tile 3 0\nhold-tile 1 0 1.3\npress DropNodeButton");
    // An end piece turns with the step that reached it: 270 after north and 180 after west here,
    // 90 after south on (2, 4) and 0 after east on (2, 0) in later checks. A straight piece is at
    // 90 on the way north and at 0 on the way west.
    EXPECT_EQ(Centre(0, 0), "Start@270");
    EXPECT_EQ(Centre(1, 0), "CenterStraight@90");
    EXPECT_EQ(Centre(2, 0), "SplitStart@0") << "pointing west, where its branch leaves";
    EXPECT_EQ(Centre(3, 0), "EndSquare@270");
    EXPECT_EQ(Centre(2, 1), "CenterStraight@0");
    EXPECT_EQ(Centre(2, 2), "EndSquare@180");
    EXPECT_EQ(Centre(4, 4), "-");
    // Branch colours: the main path in the base colour, the split branch in the love colour.
    const engine::Color base = Look(1, 0).colors[4];
    const engine::Color love = Look(2, 1).colors[4];
    EXPECT_GT(love.b, base.b + 0.5f) << "the love colour brings out the hatching, the base colour hides it";
    EXPECT_EQ(Look(1, 0).marker, Piece("Path/DropPoint"));
    EXPECT_NE(Look(3, 0).marker, Piece("Path/DropPoint"));
    // The cursor's neighbours are tinted where the path may go.
    EXPECT_GT(Look(4, 0).tint.a, 0.0f);
    // The cursor is on (3, 0). North of it lies (4, 0), south the cell it came from, and west (3,
    // 1) behind the fence; east is off the grid.
    EXPECT_GT(Look(2, 0).tint.a, 0.0f) << "the way back";
    EXPECT_EQ(Look(3, 1).tint.a, 0.0f) << "behind the fence";

    // Deselecting erases everything.
    Run("press DeselectButton");
    for (const auto& [cell, look] : Board()) {
        EXPECT_FALSE(look.painted) << cell;
        EXPECT_NE(look.marker, Piece("Path/DropPoint")) << cell;
        EXPECT_EQ(look.tint.a, 0.0f) << cell;
    }
    // A sad Wumpet's path: every piece in one colour.
    Run("tap-tile 4 4");
    // (3, 4) is the middle cell of the sad Wumpet's path and is compared with the start on (4, 4):
    // the same red value, below 0.5. The path ends on the portal at (2, 4), reached going south.
    const TileLook sad = Look(3, 4);
    ASSERT_TRUE(sad.painted);
    EXPECT_EQ(Centre(2, 4), "EndSquare@90");
    EXPECT_EQ(sad.colors[4].r, Look(4, 4).colors[4].r);
    EXPECT_LT(sad.colors[4].r, 0.5f);
}

// With one Wumpet selected, the other happy Wumpets' plans show faintly beneath, each in its own pattern
// and without gate marks; where the selected path crosses one, the selected path shows.
TEST_F(EditingLookTest, OtherPlansShowFaintlyEachInItsPattern) {
    Load();
    // A's path runs north from (0, 0) to (3, 0). B's leaves (0, 4), winds through (2, 2) and comes
    // back east to (2, 0), so the two share that one cell. B is selected last, so at first its
    // path is the one drawn in full.
    Run("tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0 3,0\ntap-tile 0 4\ndrag-tiles 0,4 0,3 0,2 1,2 2,2 2,1 2,0");
    // A's plan under B's.
    EXPECT_EQ(Centre(1, 0), "Faint/DotsStraight@90");
    EXPECT_EQ(Centre(0, 0), "Start@270");
    EXPECT_EQ(Centre(2, 0), "EndSquare@0") << "B's own path where the two meet";
    EXPECT_EQ(Look(2, 0).colors[4].a, 1.0f);
    EXPECT_EQ(Look(1, 0).pieces[0], Piece("Textures/Transparent")) << "no gate marks";
    EXPECT_LT(Look(1, 0).colors[4].a, 1.0f);
    EXPECT_EQ(Look(1, 0).colors[4].a, Look(0, 0).colors[4].a);
    EXPECT_EQ(Look(1, 2).colors[4].a, 1.0f) << "the selected path is drawn in full";
    // B's plan under A's, in another pattern; the sad Wumpet's is not shown.
    Run("tap-tile 0 0");
    EXPECT_EQ(Centre(0, 3), "Faint/DashesStraight@0");
    // rfind at position 0 asks whether the text starts with the curved dashes and leaves the angle
    // open. On (0, 2) B's path turns from east to north.
    EXPECT_EQ(Centre(0, 2).rfind("Faint/DashesCurved@", 0), 0u) << Centre(0, 2);
    EXPECT_EQ(Centre(1, 0), "CenterStraight@90");
    EXPECT_EQ(Centre(3, 4), "-");
    // Nothing selected, nothing painted.
    Run("press DeselectButton");
    for (const auto& [cell, look] : Board()) EXPECT_FALSE(look.painted) << cell;
}

TEST_F(EditingLookTest, UndoRestoresProgramCursorAndPaintingExactly) {
    Load();
    Run("tap-tile 0 0");
    struct Step {
        const char* name;
        const char* script;
    };
    // The steps build on one another, so their order matters. The split takes the cursor to (2,
    // 0), from where the branch is drawn; removing the split puts the cursor at the program's end
    // on (3, 0), where the erasing drag begins.
    const Step steps[] = {
        {"arrows", "drag-tiles 0,0 1,0 2,0 3,0"},
        {"split point", "hold-tile 2 0 1.3\npress SplitNodeButton\nwait 0.3"},
        {"split branch", "drag-tiles 2,0 2,1"},
        {"drop point", "hold-tile 1 0 1.3\npress DropNodeButton\nwait 0.3"},
        {"remove", "hold-tile 2 0 1.3\npress RemoveNodeButton\nwait 0.3"},
        {"erase", "drag-tiles 3,0 2,0"},
        {"trash", "hold-tile 0 0 1.3\npress TrashButton\nwait 0.3"},
    };
    struct Seen {
        std::string state;
        std::map<std::string, TileLook> board;
    };
    // seen[0] is the board after the selection, and seen[i] is what steps[i - 1] left, so seven
    // steps make eight entries.
    std::vector<Seen> seen{{State(), Board()}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Run(step.script);
        seen.push_back({State(), Board()});
        // A step that changed nothing would let its undo and redo pass without doing anything.
        EXPECT_NE(seen.back().state, seen[seen.size() - 2].state);
    }
    // Undo walks back through every stage, redo forward again; Ctrl+Z and Ctrl+Y do the same.
    for (size_t i = seen.size() - 1; i > 0; --i) {
        SCOPED_TRACE(std::string("undo of ") + steps[i - 1].name);
        // The two ways of undoing alternate: from 7 down to 1, the odd stages go back with Ctrl+Z
        // and the even ones with the button, for which frames 1 is only a filler. Ctrl goes down
        // before Z and comes up after it, so Z is pressed and released while Ctrl is held.
        Run(i % 2 == 0 ? "press UndoButton" : "frames 1");
        if (i % 2 == 1) {
            Input::QueueEvent(InputEvent::Key(InputEvent::Type::KeyDown, engine::KeyCode::LeftControl));
            Input::QueueEvent(InputEvent::Key(InputEvent::Type::KeyDown, engine::KeyCode::Z));
            RunFrames(1);
            Input::QueueEvent(InputEvent::Key(InputEvent::Type::KeyUp, engine::KeyCode::Z));
            Input::QueueEvent(InputEvent::Key(InputEvent::Type::KeyUp, engine::KeyCode::LeftControl));
            RunFrames(2);
        }
        EXPECT_EQ(State(), seen[i - 1].state);
        EXPECT_EQ(Difference(Board(), seen[i - 1].board), "");
    }
    // Back at the first stage nothing is left to undo: selecting A is not recorded as an edit.
    EXPECT_FALSE(engine::GameObject::Find("UndoButton")->GetComponent<engine::Button>()->interactable());
    Run("press RedoButton");
    EXPECT_EQ(State(), seen[1].state);
    EXPECT_EQ(Difference(Board(), seen[1].board), "");
    // Ctrl stays down from here until the redo with Shift is done. The button, Ctrl+Y and
    // Ctrl+Shift+Z each redo once and lead to stages 1, 2 and 3.
    Input::QueueEvent(InputEvent::Key(InputEvent::Type::KeyDown, engine::KeyCode::LeftControl));
    Input::QueueEvent(InputEvent::Key(InputEvent::Type::KeyDown, engine::KeyCode::Y));
    RunFrames(2);
    EXPECT_EQ(State(), seen[2].state);
    Input::QueueEvent(InputEvent::Key(InputEvent::Type::KeyUp, engine::KeyCode::Y));
    Input::QueueEvent(InputEvent::Key(InputEvent::Type::KeyDown, engine::KeyCode::LeftShift));
    Input::QueueEvent(InputEvent::Key(InputEvent::Type::KeyDown, engine::KeyCode::Z));
    RunFrames(2);
    EXPECT_EQ(State(), seen[3].state) << "Ctrl+Shift+Z redoes too";
    Input::QueueEvent(InputEvent::Key(InputEvent::Type::KeyUp, engine::KeyCode::Z));
    Input::QueueEvent(InputEvent::Key(InputEvent::Type::KeyUp, engine::KeyCode::LeftShift));
    Input::QueueEvent(InputEvent::Key(InputEvent::Type::KeyUp, engine::KeyCode::LeftControl));
    RunFrames(2);
    // A new edit drops the rest: redo has nothing left.
    Run("drag-tiles 2,1 2,2");
    // At stage 3 the branch reaches (2, 1) and the cursor stands there, so the drag adds a step.
    // The four stages after it, from the drop point to the trash, can then no longer be redone.
    EXPECT_FALSE(engine::GameObject::Find("RedoButton")->GetComponent<engine::Button>()->interactable());
}

TEST_F(EditingSceneTest, MenusOfferWhatTheLevelAllows) {
    struct Case {
        const char* name;
        Features features;
        const char* script;
        const char* offered;  // the node menu's buttons in its grid, or the open menus
    };
    auto onlySplits = Features{false, true, false, false, false};
    auto onlyDrops = Features{true, false, false, false, false};
    const Case cases[] = {
        {"splits only: a plain cell offers the split", onlySplits,
         "tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0\nhold-tile 1 0 1.3", "SplitNodeButton CancelNodeButton"},
        {"splits only: a split point offers removal", onlySplits,
         "tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0\nhold-tile 1 0 1.3\npress SplitNodeButton\nhold-tile 1 0 1.3",
         "RemoveNodeButton CancelNodeButton"},
        {"drops only: a plain cell offers the drop", onlyDrops,
         "tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0\nhold-tile 1 0 1.3", "DropNodeButton CancelNodeButton"},
        {"both", Features{}, "tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0\nhold-tile 1 0 1.3",
         "DropNodeButton SplitNodeButton CancelNodeButton"},
        {"neither: no node menu", Features{false, false, false, false, false},
         "tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0\nhold-tile 1 0 1.3", "no node menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.features);
        Run(c.script);
        std::string offered;
        if (!input->showingAdvancedProgrammingUI) {
            offered = "no node menu";
        } else {
            engine::GameObject* gridObject = engine::GameObject::Find("ButtonGrid");
            ASSERT_NE(gridObject, nullptr);
            engine::Transform& grid = gridObject->transform();
            // Takes the children in their stored order and skips the inactive ones, so the text
            // depends both on which buttons are offered and on how they are lined up.
            for (int i = 0; i < grid.childCount(); ++i) {
                engine::GameObject& button = grid.GetChild(i)->gameObject();
                if (!button.activeSelf()) continue;
                if (!offered.empty()) offered += " ";
                offered += button.name;
            }
        }
        EXPECT_EQ(offered, c.offered);
    }
}

TEST_F(EditingSceneTest, TheLikesMenuShowsAndChangesOnlyTheLikes) {
    Load(Features{true, true, true, false, true});
    Run("hold-tile 0 0 1.3");
    ASSERT_TRUE(input->showingWumpetLikesUI);
    EXPECT_TRUE(engine::GameObject::Find("RockToggle") != nullptr);
    EXPECT_TRUE(engine::GameObject::Find("LostToggle") == nullptr) << "the level offers no lost-soul toggle";
    auto* fire = engine::GameObject::Find("FireToggle")->GetComponent<engine::Toggle>();
    EXPECT_TRUE(fire->isOn());
    EXPECT_TRUE(fire->interactable());
    // A copy taken before the press, so the toggle cannot change it. Only LikesFire may differ
    // afterwards; the other likes, the mood and the program must come through.
    const auto before = WumpetOn(0, 0)->GetLogicalLink()->Status();
    Run("press FireToggle");
    const auto after = WumpetOn(0, 0)->GetLogicalLink()->Status();
    EXPECT_FALSE(after.LikesFire);
    EXPECT_EQ(after.LikesRocks, before.LikesRocks);
    EXPECT_EQ(after.LikesTheLost, before.LikesTheLost);
    EXPECT_EQ(after.LikesWater, before.LikesWater);
    EXPECT_EQ(after.IsHappy, before.IsHappy);
    EXPECT_EQ(after.Program, before.Program);

    // Without any toggle on the level, a hold opens the trash alone.
    Load(Features{true, true, false, false, false});
    Run("hold-tile 0 0 1.3");
    EXPECT_EQ(State(), "selected A; cursor 0,0; A: 0,0 end -; menus: trash");
}

TEST_F(EditingSceneTest, TheHoldRingFillsFromAQuarterSecond) {
    Load();
    Run("tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0");
    // The fill counts from the touch, not from the moment the ring appears: after 0.2 seconds it
    // is still hidden, and after 0.2 + 0.15 = 0.35 it shows up already filled by about 0.35. The
    // tolerance allows for the frame that Finger adds.
    auto* ring = engine::GameObject::Find("HoldRing")->GetComponent<editing::HoldTimerUI>();
    Finger(InputEvent::Type::FingerDown, 1, TilePoint(2, 0));
    RunSeconds(0.2);
    EXPECT_FALSE(ring->Showing());
    RunSeconds(0.15);
    EXPECT_TRUE(ring->Showing());
    EXPECT_NEAR(ring->timerImage->fillAmount, 0.35f, 0.05f);
    Finger(InputEvent::Type::FingerUp, 1, TilePoint(2, 0));
    RunFrames(1);
    EXPECT_FALSE(ring->Showing());
}

TEST_F(EditingSceneTest, NavigationFadesAndLoadsTheSceneByName) {
    struct Case {
        const char* name;
        std::function<void(InputManager&)> command;
        bool lastLevel;
        std::string nextMap;
        const char* scene;
    };
    // The last three cases fix an order: the level's lastLevel flag comes before nextMap, so a
    // last level ends on WinScreen even with Two Ways set. Without the flag, None leads to
    // LevelChooser and Two Ways to PlayLevel.
    const Case cases[] = {
        {"menu", [](InputManager& i) { i.MenuButton_OnClick(); }, false, "Two Ways", "LevelChooser"},
        {"replay", [](InputManager& i) { i.ReplayButton_OnClick(); }, false, "Two Ways", "PlayLevel"},
        {"next", [](InputManager& i) { i.NextButton_OnClick(); }, false, "Two Ways", "PlayLevel"},
        {"after the dialogue, the last level", [](InputManager& i) { i.NextButton_AfterAffirmation(); }, true,
         "Two Ways", "WinScreen"},
        {"after the dialogue, no next level", [](InputManager& i) { i.NextButton_AfterAffirmation(); }, false,
         "None", "LevelChooser"},
        {"after the dialogue, the next level", [](InputManager& i) { i.NextButton_AfterAffirmation(); },
         false, "Two Ways", "PlayLevel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        // Both values are set after Load, so the command finds the case's own and not what loading
        // the scene may have put there.
        manager->currentLoadedLevel->lastLevel = c.lastLevel;
        level::GlobalData::nextMap = c.nextMap;
        c.command(*input);
        RunSeconds(0.3);
        // After 0.3 seconds the old scene must still be there, after 0.8 the new one. Starting and
        // ending in PlayLevel look alike by name, so the next case is also checked by the map it
        // has chosen.
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "PlayLevel") << "still fading";
        RunSeconds(0.5);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), c.scene);
        if (std::string(c.name) == "menu") {
            EXPECT_EQ(level::GlobalData::nextMap, "None");
            EXPECT_TRUE(level::GlobalData::skipSplash);
            EXPECT_EQ(level::GlobalData::currentMapNumber, 0);
        }
        if (std::string(c.name) == "next") {
            EXPECT_EQ(level::GlobalData::mapSelectedInMenu, "Two Ways");
        }
    }
}

// Thousands of random touches - taps, drags, holds, presses on whatever menu button is showing, two-finger
// touches, touches off the grid - must leave every program a path the simulation can run.
TEST_F(EditingSceneTest, RandomTouchesLeaveEveryProgramAValidPath) {
    Load();
    // Each frame now lasts 0.05 seconds, so a hold of more than a second takes some twenty frames.
    // The frame counts further down rely on this value.
    SetFrameStep(1.0 / 20.0);
    // A fixed seed gives the same touches on each run, so the touch number in a failure can be
    // found again. The generator's numbers are set by the standard, but uniform_int_distribution
    // may map them differently in another standard library.
    std::mt19937 random(20261224);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const std::string sadBefore = Steps(*WumpetOn(4, 4)->GetProgram());
    const char* buttons[] = {"DropNodeButton", "SplitNodeButton", "RemoveNodeButton", "CancelNodeButton",
                             "TrashButton",    "UndoButton",      "RedoButton",       "DeselectButton",
                             "RockToggle",     "FireToggle",      "HintCloseButton"};
    // Cells off the grid are the ground around it, where a finger lands beside the level.
    auto safe = [&](Vector2 point) {
        // Climbs from whatever lies on top at that point through its parents, because the object
        // hit may be a part inside a button. A point on a button that would leave or reload the
        // level is replaced by the tile (2, 2), so the touch still happens but the scene stays.
        for (engine::GameObject* over = engine::EventSystem::RaycastTop(point); over != nullptr;
             over = over->transform().parent() ? &over->transform().parent()->gameObject() : nullptr)
            if (over->name == "BackButton" || over->name == "MenuButton" || over->name == "ReplayButton" ||
                over->name == "NextButton")
                return TilePoint(2, 2);
        return point;
    };
    auto cellPoint = [&](int x, int y) {
        // Uses the cell's place in the world and not its tile, because cells such as -1 or 5 have
        // none. Grid x and y serve directly as world x and z.
        const engine::Vector3 screen =
            engine::Camera::main()->WorldToScreenPoint({static_cast<float>(x), 0.0f, static_cast<float>(y)});
        return safe({screen.x, screen.y});
    };
    // Held from the start: while a run goes on the Wumpets leave their cells.
    const engine::Ref<Wumpet> a = WumpetOn(0, 0);
    const engine::Ref<Wumpet> b = WumpetOn(0, 4);
    const engine::Ref<Wumpet> sad = WumpetOn(4, 4);
    const std::vector<std::pair<engine::Ref<Wumpet>, Position>> starts = {
        {a, {0, 0}}, {b, {0, 4}}, {sad, {4, 4}}};
    std::string lastPrograms;
    int edits = 0;
    for (int touch = 0; touch < 2500; ++touch) {
        const int kind = pick(0, 9);
        if (kind <= 3) {  // a drag: a random walk over a few cells, sometimes off the grid
            // Half of them from the cursor, where drawing starts.
            int x = pick(-1, 5), y = pick(-1, 5);
            if (pick(0, 1)) {
                x = input->currentCursorCoords[0];
                y = input->currentCursorCoords[1];
            }
            Finger(InputEvent::Type::FingerDown, 1, cellPoint(x, y));
            // One to four moves, each to a neighbouring cell along one axis, so the walk has no
            // diagonals and may turn back over its own cells.
            for (int step = pick(1, 4); step > 0; --step) {
                (pick(0, 1) ? x : y) += pick(0, 1) ? 1 : -1;
                Finger(InputEvent::Type::FingerMove, 1, cellPoint(x, y));
            }
            Finger(InputEvent::Type::FingerUp, 1, cellPoint(x, y));
        } else if (kind <= 6) {  // a tap or a hold
            // Often on a Wumpet, to select, deselect and open its menus.
            const Position wumpets[3] = {{0, 0}, {0, 4}, {4, 4}};
            const Position cell = pick(0, 2) == 0 ? wumpets[pick(0, 2)] : Position{pick(-1, 5), pick(-1, 5)};
            const Vector2 at = cellPoint(cell[0], cell[1]);
            Finger(InputEvent::Type::FingerDown, 1, at);
            // One frame makes a tap. Otherwise 5 to 28 frames of 0.05 seconds, 0.25 to 1.4
            // seconds, fall on both sides of the time a hold needs.
            RunFrames(pick(0, 1) ? 1 : pick(5, 28));
            Finger(InputEvent::Type::FingerUp, 1, at);
        } else if (kind <= 8) {  // whatever button shows
            engine::GameObject* button = engine::GameObject::Find(buttons[pick(0, 10)]);
            // A button that is not found ends this touch without a frame or a check, but it still
            // uses up one of the 2500.
            if (button == nullptr) continue;
            const auto corners = engine::ScreenCorners(engine::ui::RectOf(*button),
                                                       *engine::RootCanvasOf(button->transform()));
            // A hidden menu's button lies wherever the menu last was: the tap lands on what is there.
            const Vector2 at = safe((corners[0] + corners[2]) * 0.5f);
            Finger(InputEvent::Type::FingerDown, 1, at);
            Finger(InputEvent::Type::FingerUp, 1, at);
        } else {  // two fingers, the first lifted while the second still moves
            Finger(InputEvent::Type::FingerDown, 1, cellPoint(pick(0, 4), pick(0, 4)));
            Finger(InputEvent::Type::FingerDown, 2, cellPoint(pick(0, 4), pick(0, 4)));
            Finger(InputEvent::Type::FingerMove, 2, cellPoint(pick(0, 4), pick(0, 4)));
            // From here a single finger remains of a touch that began with two, and it moves once
            // more before it is lifted. State left over from a half-finished gesture could reach a
            // program at this point.
            Finger(InputEvent::Type::FingerUp, 1, cellPoint(pick(0, 4), pick(0, 4)));
            Finger(InputEvent::Type::FingerMove, 2, cellPoint(pick(0, 4), pick(0, 4)));
            Finger(InputEvent::Type::FingerUp, 2, cellPoint(pick(0, 4), pick(0, 4)));
        }
        RunFrames(1);
        ASSERT_TRUE(a && b) << "the level was left at touch " << touch << " of kind " << kind;
        const std::string programs = Steps(*a->GetProgram()) + "|" + Steps(*b->GetProgram());
        if (programs != lastPrograms) ++edits;
        lastPrograms = programs;
    }
    // The touches did edit, often: the checks below are about something.
    EXPECT_GT(edits, 100);
    RunFrames(5);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "PlayLevel");

    // A run may have won the level: the Wumpets then stand where it ended, so their starts are the fixture's.
    for (const auto& [view, start] : starts) {
        ASSERT_TRUE(view);
        const ProgramStepList& steps = *view->GetProgram();
        SCOPED_TRACE("the Wumpet on " + std::to_string(start[0]) + "," + std::to_string(start[1]) + ": " +
                     Steps(steps));
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ((Position{steps.front()->SX, steps.front()->SY}), start);
        // insert reports false for a cell already in the set, so a path that crosses itself or
        // visits a cell twice fails here.
        std::set<Position> cells;
        for (const auto& step : steps) {
            EXPECT_TRUE(cells.insert({step->SX, step->SY}).second) << "two steps on one cell";
            // Both ways out of a step are followed, the main one and the branch; DontMove stands
            // for no way out. Each target must be a tile that can be entered, and nothing such as
            // the fence west of (3, 0) may lie between.
            for (ProgramDirection d : {step->moveDir, step->splitDir}) {
                if (d == ProgramDirection::DontMove) continue;
                const Position next = Assets::Scripts::WumpetCommon::MoveOne(step->SX, step->SY, d);
                EXPECT_TRUE(manager->CheckTilePassable(next[0], next[1]));
                EXPECT_TRUE(manager->CanPassBetween(step->SX, step->SY, next[0], next[1]));
            }
        }
        // Nothing in the list is cut off from the start.
        auto copy = std::make_shared<ProgramStepList>();
        // The steps are copied one by one, so whatever ProgramInfo does with the list leaves the
        // Wumpet's own program alone. If wrapping drops a step that cannot be reached from the
        // start, the copy ends up shorter than the original.
        for (const auto& step : steps)
            copy->push_back(
                std::make_shared<Assets::Scripts::WumpetCommon::ThingTypes::ProgramPathStep>(*step));
        Assets::Scripts::WumpetCommon::Collections::ProgramInfo rewrapped(copy);
        EXPECT_EQ(copy->size(), steps.size());
    }
    EXPECT_EQ(Steps(*sad->GetProgram()), sadBefore) << "a sad Wumpet's program is never edited";

    // And the simulation runs them.
    auto& simulation = *manager->wumpetController;
    // The first Reset clears whatever the touches left behind in the simulation. No result is
    // compared after the steps; what is asked is that forty of them go through.
    simulation.Reset();
    for (int step = 0; step < 40; ++step) simulation.DoStep();
    simulation.Reset();
}

// Holds of every length on every kind of tile, between random strokes, on a level with every menu and on
// one with none (as the first chapters are): after each, a tap on a Wumpet still selects or deselects it.
TEST_F(EditingSceneTest, NoTapIsLostAfterAHold) {
    for (const Features& features : {Features{}, Features{false, false, false, false, false}}) {
        SCOPED_TRACE(features.drop ? "every menu" : "no menus");
        Load(features);
        SetFrameStep(1.0 / 20.0);
        // Seeded inside the loop, so both levels begin with the same numbers. They can part later,
        // because no number is taken for the stroke while no Wumpet is selected.
        std::mt19937 random(20270103);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        auto cell = [](const Position& p) { return std::to_string(p[0]) + " " + std::to_string(p[1]); };
        for (int round = 0; round < 60; ++round) {
            // A stroke from the cursor now and then, so there is a path with an end and a middle.
            if (input->selectedWumpet && pick(0, 2) == 0) {
                const Position from = input->currentCursorCoords;
                const bool north = pick(0, 1) == 1;
                // One cell north or west of the cursor, held at 4 to stay on the grid. Going north
                // from (4, 2), the goal is (4, 2) again and the drag does not leave its cell.
                const Position to = {std::min(from[0] + (north ? 1 : 0), 4),
                                     std::min(from[1] + (north ? 0 : 1), 4)};
                Run("drag-tiles " + std::to_string(from[0]) + "," + std::to_string(from[1]) + " " +
                    std::to_string(to[0]) + "," + std::to_string(to[1]));
            }
            // The happy and the sad Wumpets, the cursor (a path's end), the start of a path, a tree, the
            // portal, the soul, the fenced tile, plain ground.
            const Position kinds[] = {{0, 0}, {0, 4}, {4, 4}, input->currentCursorCoords,
                                      {1, 0}, {1, 1}, {2, 4}, {4, 0},
                                      {3, 0}, {2, 2}};
            // One of ten entries with equal chance. The list is built anew each round because the
            // cursor moves, and it may name a cell twice when the cursor stands on one of the
            // others.
            const Position held = kinds[pick(0, 9)];
            // One time in four 0.4 seconds, too short for a hold; otherwise 1.0 to 1.6 seconds in
            // tenths, from about the limit to well past it.
            const double seconds = pick(0, 3) == 0 ? 0.4 : 1.0 + 0.1 * pick(0, 6);
            Run("hold-tile " + cell(held) + " " + std::to_string(seconds));
            const std::string afterHold = State();
            const bool menuOpen = afterHold.find("menus: none") == std::string::npos;
            if (menuOpen) {
                // A touch beside an open menu does no more than close it. Without this tap, the
                // one under test would be spent on closing the menu and would look lost.
                Run("tap-tile 2 2");
                EXPECT_NE(State().find("menus: none"), std::string::npos) << afterHold;
            }
            // A tap on A selects or deselects it, or presses the arrow toward it when its cell is a
            // neighbour of the cursor; a lost tap changes nothing.
            const std::string before = State() + "; B: " + Steps(*WumpetOn(0, 4)->GetProgram());
            Run("tap-tile 0 0");
            EXPECT_NE(State().find("menus: none"), std::string::npos) << "a tap opens no menu: " << afterHold;
            // State covers A's program alone, so B's is added on both sides to show an arrow
            // pressed while B is selected.
            EXPECT_NE(State() + "; B: " + Steps(*WumpetOn(0, 4)->GetProgram()), before)
                << "round " << round << ", after a hold of " << seconds << " s on " << cell(held) << ": "
                << afterHold;
        }
    }
}

// Every shipped level's framing fits the camera bounds: the whole level stays in view as framed, a closer
// look is allowed, and a pan can bring each corner tile to the middle of the view.
TEST_F(EditingSceneTest, CameraBoundsFitTheSmallestTheWidestAndTheLargestLevel) {
    for (const char* name : {"First Steps", "All in a Row", "The Big Journey"}) {
        SCOPED_TRACE(name);
        level::GlobalData::mapSelectedInMenu = name;
        ASSERT_TRUE(Runtime().LoadSceneNow("PlayLevel"));
        RunFrames(5);
        engine::Camera* camera = engine::Camera::main();
        auto* pan = camera->gameObject().GetComponent<editing::CameraController>();
        auto* zoom = camera->gameObject().GetComponent<editing::PinchZoom>();
        ASSERT_TRUE(pan != nullptr && zoom != nullptr);
        const engine::Vector3 framed = camera->transform().position();
        const float framedView = camera->fieldOfView;
        // The controller moves a camera that is out of its bounds even without input, so these
        // frames must leave the framing exactly where it was.
        RunFrames(5);
        EXPECT_EQ(camera->transform().position().x, framed.x) << "the framing is inside the bounds";
        EXPECT_EQ(camera->transform().position().z, framed.z);
        EXPECT_EQ(camera->fieldOfView, framedView);
        // x is the narrow end of the zoom and y the wide one. A level framed at 50 degrees, for
        // example, needs a wide end between 50 and 60.
        EXPECT_LE(pan->zoomBounds.x, 20.0f) << "a close look";
        EXPECT_GE(pan->zoomBounds.y, framedView) << "the whole level";
        EXPECT_LE(pan->zoomBounds.y, framedView * 1.2f) << "and not much more";
        EXPECT_EQ(zoom->zoomBounds.x, pan->zoomBounds.x);
        auto* grid = engine::GameObject::Find("GameManager")->GetComponent<level::GameManager>();
        const float width = static_cast<float>(grid->mapTileObjects.Width());
        const float height = static_cast<float>(grid->mapTileObjects.Height());
        // The span of the bounds equals the number of tiles on each side, wherever the bounds
        // begin. For a level 8 tiles wide, bounds from -2 to 6 would pass.
        EXPECT_NEAR(pan->panXBounds.y - pan->panXBounds.x, width, 1e-3f);
        EXPECT_NEAR(pan->panZBounds.y - pan->panZBounds.x, height, 1e-3f);
        // A long pan stops at the bound, at the camera's height.
        camera->transform().SetPosition({framed.x + 100.0f, 3.0f, framed.z - 100.0f});
        // One frame is enough to correct all three values: x lies far beyond the framing and comes
        // back to the upper bound, z lies as far before it and comes back to the lower one, and
        // the height returns from 3 to 10.
        RunFrames(1);
        EXPECT_FLOAT_EQ(camera->transform().position().x, pan->panXBounds.y);
        EXPECT_FLOAT_EQ(camera->transform().position().y, 10.0f);
        EXPECT_FLOAT_EQ(camera->transform().position().z, pan->panZBounds.x);
    }
}

}  // namespace
