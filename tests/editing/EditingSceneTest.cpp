// The editing side of the real "PlayLevel" scene on the headless backend, over a small fixture level:
// gestures as scripted touches, the commands with what they paint, the hold menus, undo and redo, and a
// long run of random touches that must leave every program a path the simulation accepts.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/game/GameResources.h"
#include "editing/input/InputManager.h"
#include "editing/menus/HoldMenus.h"
#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/resources/Resources.h"
#include "engine/script/ScriptRunner.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/UiBuilding.h"
#include "level/data/GlobalData.h"
#include "level/data/LevelFile.h"
#include "level/play/GameManager.h"
#include "level/tiles/MapTileMono.h"
#include "puzzle/program/ProgramInfo.h"
#include "scenes/registry/SceneRegistry.h"
#include "world/view/FakeConjourer.h"
#include "world/view/Wumpet.h"

namespace {

namespace fs = std::filesystem;
using Assets::Scripts::GameWorld::Wumpet;
using Assets::Scripts::WumpetCommon::Position;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramDirection;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepList;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepType;
using editing::InputManager;
using engine::Input;
using engine::InputEvent;
using engine::Vector2;

constexpr const char* kFixtureName = "Editing Fixture";

struct Features {
    bool drop = true;
    bool split = true;
    bool rocks = true;
    bool lost = false;
    bool fire = true;
};

// A 5 x 5 meadow: happy Wumpets A on (0, 0) and B on (0, 4), a sad Wumpet on (4, 4) walking south twice,
// a tree on (1, 1), a fence on the west side of (3, 0), a lost soul on (4, 0) and a portal on (2, 4).
std::string FixtureJson(const Features& f) {
    std::string tiles;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y) {
            int object = 1;
            int type = 1;
            std::string extra;
            if (x == 0 && (y == 0 || y == 4)) object = 2;
            if (x == 4 && y == 4) {
                object = 3;
                extra = R"(,"Program":[{"SX":4,"SY":4,"stepType":0,"moveDir":2,"splitDir":0},)"
                        R"({"SX":3,"SY":4,"stepType":0,"moveDir":2,"splitDir":0}])";
            }
            if (x == 1 && y == 1) object = 6;
            if (x == 4 && y == 0) object = 5;
            if (x == 2 && y == 4) type = 3;
            if (x == 3 && y == 0) extra = R"(,"fences":[false,false,false,true])";
            if (!tiles.empty()) tiles += ",";
            tiles += R"({"tileTexture":0,"tileType":)" + std::to_string(type) + R"(,"tileObject":)" +
                     std::to_string(object) + extra + "}";
        }
    auto flag = [](bool value) { return value ? "true" : "false"; };
    return std::string(R"({"mapName":")") + kFixtureName + R"(","mapNumber":7,"allowDropNodes":)" +
           flag(f.drop) + R"(,"allowSplitNodes":)" + flag(f.split) + R"(,"allowToggleRocks":)" +
           flag(f.rocks) + R"(,"allowToggleLost":)" + flag(f.lost) + R"(,"allowToggleFire":)" + flag(f.fire) +
           R"(,"Width":5,"Height":5,"_savedMap":[)" + tiles + "]}";
}

class EditingSceneTest : public engine::testing::HeadlessFixture {
protected:
    void SetUp() override {
        Input::Reset();
        dataDir_ = fs::temp_directory_path() /
                   ("wumpets-editing-" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dataDir_);
        engine::SetPersistentDataPath(dataDir_.string());
        app::game::InstallGameResources(WUMPETS_RESOURCES_DIR);
        scenes::RegisterAll();
    }
    void TearDown() override {
        HeadlessFixture::TearDown();
        engine::ResourceFiles::Uninstall();
        engine::PlayerPrefs::Close();
        engine::SetPersistentDataPath("");
        fs::remove_all(dataDir_);
        Input::Reset();
    }

    // Loads the fixture level and waits until its Wumpets stand on the grid.
    void Load(const Features& features = {}) {
        auto level = std::make_shared<level::LevelData>();
        std::string error;
        ASSERT_TRUE(level::ParseLevelJson(FixtureJson(features), "fixture", *level, error)) << error;
        engine::Resources::Register<level::LevelData>("MapFiles/EditingFixture", level);
        level::GlobalData::mapSelectedInMenu = kFixtureName;
        ASSERT_TRUE(Runtime().LoadSceneNow("PlayLevel"));
        RunSeconds(3.5);
        manager = engine::GameObject::Find("GameManager")->GetComponent<level::GameManager>();
        input = manager->gameObject().GetComponent<InputManager>();
        ASSERT_NE(input, nullptr);
        ASSERT_TRUE(manager->SimulationReady());
    }

    void Run(const std::string& script) {
        const auto result = engine::script::RunScript(Runtime(), script, "editing");
        ASSERT_TRUE(result.passed()) << result.message;
    }

    Wumpet* WumpetOn(int x, int y) const { return manager->GetWumpetOnTile({x, y}); }
    level::MapTileMono* Tile(int x, int y) const { return manager->GetMapTile({x, y}); }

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
        const engine::Vector3 screen =
            engine::Camera::main()->WorldToScreenPoint(Tile(x, y)->gameObject().transform().position());
        return {screen.x, screen.y};
    }
    void Finger(InputEvent::Type type, int finger, Vector2 at) {
        Input::QueueEvent(InputEvent::Finger(type, finger, at));
        RunFrames(1);
    }

    fs::path dataDir_;
    level::GameManager* manager = nullptr;
    InputManager* input = nullptr;
};

TEST_F(EditingSceneTest, GesturesDoWhatTheyShould) {
    struct Case {
        const char* name;
        const char* script;
        const char* state;
    };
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
        {"a hold on a sad Wumpet opens nothing", "hold-tile 4 4 1.3",
         "selected none; cursor 0,0; A: 0,0 end -; menus: none"},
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
        {"undo and redo on the HUD",
         "tap-tile 0 0\ndrag-tiles 0,0 1,0 2,0\npress UndoButton\npress UndoButton\npress RedoButton",
         "selected A; cursor 1,0; A: 0,0 N; menus: none"},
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
            engine::ScreenCorners(engine::RectOf(*undo), *engine::RootCanvasOf(undo->transform()));
        over = (corners[0] + corners[2]) * 0.5f;
    }
    Finger(InputEvent::Type::FingerDown, 1, over);
    for (int i = 0; i < 3; ++i) Finger(InputEvent::Type::FingerMove, 1, TilePoint(1, 0));
    Finger(InputEvent::Type::FingerMove, 1, TilePoint(2, 0));
    Finger(InputEvent::Type::FingerUp, 1, TilePoint(2, 0));
    RunFrames(2);
    EXPECT_EQ(State(), "selected A; cursor 0,0; A: 0,0 end -; menus: none");

    // Two fingers, one of them moving from the cursor onto its neighbour: the camera's gesture only.
    Finger(InputEvent::Type::FingerDown, 1, TilePoint(0, 0));
    Finger(InputEvent::Type::FingerDown, 2, TilePoint(3, 3));
    for (int i = 0; i < 3; ++i) Finger(InputEvent::Type::FingerMove, 1, TilePoint(1, 0));
    Finger(InputEvent::Type::FingerUp, 2, TilePoint(3, 3));
    Finger(InputEvent::Type::FingerUp, 1, TilePoint(1, 0));
    RunFrames(2);
    EXPECT_EQ(Steps(*WumpetOn(0, 0)->GetProgram()), "0,0 end -");
}

}  // namespace
