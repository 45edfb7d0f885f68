// Draws the world views on a plain board with the real backend, for looking at them: a level's Wumpets,
// rocks and souls run their stored programs, and the frame pieces can be shown over them.
//
//   SDL_VIDEODRIVER=offscreen world_preview LEVEL SECONDS OUT.png [win|dialogue|title]
//
// LEVEL names a file under MapFiles; the run lasts SECONDS of frames at 60 per second.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/game/GameResources.h"
#include "engine/backend/MakeHost.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneBuilding.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/os/ScreenCapture.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiBuilding.h"
#include "frame/pieces/AffirmationUI.h"
#include "frame/pieces/FaderPanel.h"
#include "frame/pieces/WinPanel.h"
#include "puzzle/data/LevelData.h"
#include "puzzle/sim/WumpetControllerForLevel.h"
#include "scenes/registry/SceneRegistry.h"
#include "scenes/templates/FrameTemplates.h"
#include "scenes/templates/WorldTemplates.h"
#include "world/view/FakeConjourer.h"
#include "world/view/ILevelGrid.h"

namespace {

using namespace Assets::Scripts::WumpetCommon;
using namespace Assets::Scripts::WumpetCommon::ThingTypes;

// These strings carry main's arguments to BuildPreview, which is registered as a scene builder and
// takes no parameters. They must be filled before the scene is loaded.
std::string g_level;
std::string g_overlay;
std::string g_program;  // "X,Y=move:west;move:north;type:Drop@1,1", as the solver prints them

// An unknown name gives DontMove instead of an error, so a misspelt direction still adds a step to
// the program.
ProgramDirection DirectionNamed(const std::string& name) {
    if (name == "north") return ProgramDirection::MoveNorth;
    if (name == "south") return ProgramDirection::MoveSouth;
    if (name == "east") return ProgramDirection::MoveEast;
    if (name == "west") return ProgramDirection::MoveWest;
    return ProgramDirection::DontMove;
}

// Draws the program into the level's tile of the Wumpet.
void AddProgram(const level::LevelData& data, const std::string& text) {
    // Text without '=' leaves the level's own program in place.
    const auto eq = text.find('=');
    if (eq == std::string::npos) return;
    int x = std::stoi(text.substr(0, text.find(',')));
    // std::stoi stops at the first character that is not part of the number, so what follows it in
    // the slice does not matter: "2,3=move:west" gives x 2 from "2" and y 3 from "3=m".
    int y = std::stoi(text.substr(text.find(',') + 1, eq));
    level::MapTile* tile = data.map().At(x, y);
    // A cell off the board has no tile, and the text is dropped before anything is cleared.
    if (tile == nullptr) return;
    tile->Program.clear();
    std::vector<std::string> ops;
    // Splits at ';'. For the last piece find returns npos, which std::min cuts to the text's
    // length; at then passes the end and the loop stops. An empty piece matches neither prefix
    // below and has no effect.
    for (size_t at = eq + 1; at < text.size();) {
        const size_t end = std::min(text.find(';', at), text.size());
        ops.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    // First pass: lays the path. x and y walk along with it, so each step is stored on the cell it
    // leaves, and the next one starts where MoveOne says it arrives.
    for (const std::string& op : ops) {
        if (op.rfind("move:", 0) != 0) continue;
        auto step = MakeStep(ProgramStepType::Direction, x, y, DirectionNamed(op.substr(5)));
        tile->Program.push_back(step);
        const Position next = MoveOne(x, y, step->moveDir);
        x = next[0];
        y = next[1];
    }
    // Has to follow the loop, when x and y hold the cell where the last move ended. With no moves
    // that is the starting cell, and the program is this one step.
    tile->Program.push_back(MakeStep(ProgramStepType::Terminal, x, y, ProgramDirection::DontMove));
    // Second pass: a drop is found by its cell, so the whole path must exist first.
    // "type:Drop@1,1" changes the steps standing on (1, 1), twice if the path crosses that cell
    // twice, and does nothing if the path never gets there.
    for (const std::string& op : ops) {
        if (op.rfind("type:Drop@", 0) != 0) continue;
        const std::string cell = op.substr(10);
        const int dx = std::stoi(cell.substr(0, cell.find(',')));
        const int dy = std::stoi(cell.substr(cell.find(',') + 1));
        for (auto& step : tile->Program)
            if (step->X() == dx && step->Y() == dy) step->stepType = ProgramStepType::Drop;
    }
}

// Flat coloured tiles at height 0; things stand on top of them.
class BoardGrid : public engine::Component, public world::ILevelGrid {
public:
    engine::Ref<engine::Transform> base;
    // Shared ownership: the simulation is handed only a raw pointer to the same level, and this
    // member keeps the level alive after BuildPreview returns.
    std::shared_ptr<level::LevelData> data;
    engine::Vector3 GetAboveTilePositionFromCoord(int32_t x, int32_t y) const override {
        // The board's y becomes the world's z, since height is y there. 0.1 lifts things just
        // clear of the tiles.
        return base->TransformPoint({static_cast<float>(x), 0.1f, static_cast<float>(y)});
    }
    std::optional<level::TileType> GetMapTileType(int32_t x, int32_t y) const override {
        const level::MapTile* tile = data->map().At(x, y);
        // Off the board the answer is nullopt, which a caller can tell from every tile type.
        return tile ? std::optional(tile->tileType) : std::nullopt;
    }
    IGameWorldThing<GroundState>* LinkGroundCounterpart(IWumpetWorldThing<GroundState>&) override {
        // The tiles here are plain quads with no view of their own, so there is nothing to link.
        return nullptr;
    }
    engine::Transform* LevelBase() const override { return base.get(); }
};

// Runs a step every 0.8 s of game time, as the level scene does while the programs run.
class Stepper : public engine::Component {
public:
    // Empty until BuildPreview fills it. Update uses it without a check, so it must be set before
    // the first step falls due.
    std::unique_ptr<Assets::Scripts::WumpetLogic::WumpetControllerForLevel> sim;
    float timer = 0.0f;
    void Update() override {
        // The timer stands still for the first second, so the first step comes at about 1.8 s and
        // the next at about 2.6 s. A run shorter than that shows the level before its programs
        // move.
        if (engine::Time::time() < 1.0f) return;
        timer += engine::Time::deltaTime();
        if (timer < 0.8f) return;
        // Set to zero and not reduced by 0.8, so a late frame delays the following steps and never
        // causes two steps in one frame.
        timer = 0.0f;
        sim->DoStep();
    }
};

std::shared_ptr<engine::Mesh> Quad() {
    auto mesh = std::make_shared<engine::Mesh>();
    // Tiles stand 1 apart and the quad is 0.96 wide, which leaves a gap of 0.04 that shows the
    // cells.
    mesh->SetVertices({{-0.48f, 0, -0.48f}, {0.48f, 0, -0.48f}, {0.48f, 0, 0.48f}, {-0.48f, 0, 0.48f}});
    mesh->SetUVs(
        {engine::Vector2{0, 0}, engine::Vector2{1, 0}, engine::Vector2{1, 1}, engine::Vector2{0, 1}});
    // In this order the cross product of each triangle's edges points up along y, towards the
    // camera. The order 0, 1, 2 would turn the normals downwards.
    mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

engine::Color GroundColour(level::TileType type) {
    switch (type) {
        case level::TileType::Water:
            return {0.35f, 0.65f, 0.95f, 1.0f};
        case level::TileType::Fire:
            return {0.95f, 0.55f, 0.25f, 1.0f};
        case level::TileType::StartPortal:
        case level::TileType::EndPortal:
            return {0.75f, 0.55f, 0.95f, 1.0f};
        // Types without a case of their own share this colour.
        default:
            return {0.55f, 0.78f, 0.4f, 1.0f};
    }
}

// Builds the scene in an order that matters: the level and its replaced program first, then the
// grid, then the conjurer and the simulation that uses both, and the overlay last.
void BuildPreview() {
    auto data = engine::Resources::Load<level::LevelData>("MapFiles/" + g_level);
    // An unknown level leaves the scene empty; main still runs its frames and captures them.
    if (!data) return;
    const level::MapGrid& map = data->map();
    if (!g_program.empty()) AddProgram(*data, g_program);

    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    // The centre of the cells, not of their count: a board 5 wide has cells 0 to 4 and its centre
    // at 2.
    const float cx = (map.Width() - 1) / 2.0f;
    const float cz = (map.Height() - 1) / 2.0f;
    const float reach = static_cast<float>(std::max(map.Width(), map.Height()));
    // The distance grows with the longer side, so that large boards fit too. On a 5 by 5 board the
    // camera stands at (-2.75, 5, 2) and looks along growing x.
    cameraObject->transform().SetPosition({cx - reach * 0.95f, reach * 1.0f, cz});
    cameraObject->transform().LookAt({cx, 0.0f, cz});
    cameraObject->AddComponent<engine::Camera>([](engine::Camera& camera) {
        camera.fieldOfView = 45.0f;
        camera.backgroundColor = {0.55f, 0.84f, 1.0f, 1.0f};
    });

    engine::GameObject* base = engine::GameObject::Create("LevelBase");
    const auto quad = Quad();
    for (int32_t x = 0; x < map.Width(); ++x) {
        for (int32_t y = 0; y < map.Height(); ++y) {
            engine::GameObject* tile =
                engine::CreateChild(&base->transform(), std::to_string(x) + "," + std::to_string(y),
                                    {static_cast<float>(x), 0.0f, static_cast<float>(y)});
            tile->AddComponent<engine::MeshFilter>()->SetMesh(quad);
            // The mesh is shared by the tiles, but the material holds the colour, so each tile
            // needs its own.
            auto material = std::make_shared<engine::Material>("Unlit");
            material->SetColor(GroundColour(map.At(x, y)->tileType));
            tile->AddComponent<engine::MeshRenderer>()->SetMaterial(material);
        }
    }
    engine::GameObject* manager = engine::GameObject::Create("GameManager");
    auto* grid = manager->AddComponent<BoardGrid>([&](BoardGrid& g) {
        g.base = &base->transform();
        g.data = data;
    });
    auto* conjurer = scenes::templates::BuildConjurer();
    auto* stepper = manager->AddComponent<Stepper>();
    stepper->sim =
        std::make_unique<Assets::Scripts::WumpetLogic::WumpetControllerForLevel>(data.get(), conjurer);
    stepper->sim->Reset();
    // The grid is not used by name again; the cast keeps the compiler from warning about it.
    static_cast<void>(grid);

    engine::GameObject* canvas = engine::ui::MakeCanvas("Canvas", 0);
    menus::FaderPanel* fader = scenes::templates::BuildFaderPanel(g_overlay == "title");
    if (g_overlay == "title") {
        // Black has to be set before the fade starts. A run of very few frames may therefore be
        // captured while the picture is still dark.
        fader->SetToBlack();
        fader->FadeInLevelStuff(0.7f, "Level " + std::to_string(data->mapNumber), data->mapName);
    } else {
        fader->SetToBlack();
        fader->FadeIn(0.5f);
    }
    if (g_overlay == "win") {
        auto parts = scenes::templates::BuildWinPanel(canvas->transform());
        engine::Ref<menus::WinPanel> panel = parts.panel;
        menus::WinPanel* shown = panel.get();
        shown->Show(true, true, false, true, false);
        shown->PlayFanfare();
    }
    if (g_overlay == "dialogue") {
        menus::AffirmationUI* dialogue = scenes::templates::BuildAffirmationUI(canvas->transform(), "");
        // Handed over first, so that the dialogue has its fader by the time it is shown.
        dialogue->fader = fader;
        dialogue->ShowAffirmation("Hello! Do you like helping the lost souls home?",
                                  "Me too! You are a star.", "That is all right.", "Yes, I do!", "Not really",
                                  "Learn more", "Bye!", false);
    }
    scenes::templates::BuildMusicButton(canvas->transform());
}

}  // namespace

// Returns 2 for missing arguments, 1 when the host cannot start or the picture was not written,
// and 0 once it was. A "-" as the fourth argument matches no overlay and just holds the place, so
// that a program can follow it.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: world_preview LEVEL SECONDS OUT.png [win|dialogue|title|-] [X,Y=OPS]\n");
        return 2;
    }
    g_level = argv[1];
    // SECONDS may be a fraction: "2.5" gives 150 frames.
    const int frames = static_cast<int>(std::stof(argv[2]) * 60.0f);
    if (argc > 4) g_overlay = argv[4];
    if (argc > 5) g_program = argv[5];
    engine::Runtime runtime;
    const auto window = engine::MakeHost(runtime);
    if (!window->ok()) {
        std::fprintf(stderr, "world_preview: %s\n", window->error().c_str());
        return 1;
    }
    // Resources and scenes must be in place before LoadSceneNow, because BuildPreview reads the
    // level and makes objects from templates straight away.
    app::game::InstallGameResources(WUMPETS_RESOURCES_DIR);
    scenes::RegisterAll();
    engine::SceneManager::RegisterScene("WorldPreview", 20, BuildPreview);
    runtime.LoadSceneNow("WorldPreview");
    bool written = false;
    window->Run(frames, {}, [&](std::int64_t, bool last) {
        // The capture happens inside the frame callback, on the last frame only. If that frame
        // never comes, written stays false and the program reports failure.
        if (last) written = engine::os::CaptureFrameToPng(argv[3]);
    });
    window->StopServices();
    engine::ResourceFiles::Uninstall();
    return written ? 0 : 1;
}
