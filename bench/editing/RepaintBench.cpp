// Repainting a program after an edit, on the largest shipped level with a long path drawn: the whole
// path is erased and painted again after every command, so this must stay well inside a frame.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "app/game/GameResources.h"
#include "app/game/LevelChoice.h"
#include "editing/drawing/ProgramDrawing.h"
#include "editing/input/InputManager.h"
#include "engine/backend/MakeHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "level/play/GameManager.h"
#include "scenes/registry/SceneRegistry.h"
#include "world/view/FakeConjourer.h"
#include "world/view/Wumpet.h"

namespace {

namespace fs = std::filesystem;
using Direction = Assets::Scripts::WumpetCommon::ThingTypes::ProgramDirection;

constexpr const char* kLargest = "The Big Journey";

// The level scene with a level (the largest unless named), a path drawn from each happy Wumpet as long as
// the grid allows (each step the first free way, north, west, south, east), and the first happy Wumpet
// selected: every other Wumpet's plan is painted faintly under its path.
class LargestLevel {
public:
    explicit LargestLevel(const char* name = kLargest)
        : host_(engine::MakeHost(runtime_, engine::HostOptions::Headless())) {
        const fs::path dir = fs::temp_directory_path() / "wumpets-editing-bench";
        fs::create_directories(dir);
        engine::SetPersistentDataPath(dir.string());
        app::game::InstallGameResources(WUMPETS_RESOURCES_DIR);
        scenes::RegisterAll();
        if (!app::game::ChooseLevel(name) || !runtime_.LoadSceneNow("PlayLevel")) return;
        for (int frame = 0; frame < 240; ++frame) runtime_.RunFrame();  // the simulation comes at 3 s
        auto* manager = engine::GameObject::Find("GameManager")->GetComponent<level::GameManager>();
        input = manager->gameObject().GetComponent<editing::InputManager>();
        drawing = manager->gameObject().GetComponent<editing::ProgramDrawing>();
        Wumpet* first = nullptr;
        for (const auto& view : manager->conjurer->wumpetList)
            if (view && view->GetLogicalLink()->Status().IsHappy) {
                if (first == nullptr) first = view.get();
                if (input->selectedWumpet.get() != view.get()) input->WumpetTapped(view.get());
                DrawLongPath(manager);
            }
        if (first != nullptr && input->selectedWumpet.get() != first) input->WumpetTapped(first);
    }
    ~LargestLevel() {
        runtime_.Clear();
        engine::ResourceFiles::Uninstall();
        engine::PlayerPrefs::Close();
    }
    bool ready() const {
        return input != nullptr && drawing != nullptr && input->currentProgram() != nullptr;
    }

    editing::InputManager* input = nullptr;
    editing::ProgramDrawing* drawing = nullptr;

private:
    using Wumpet = Assets::Scripts::GameWorld::Wumpet;

    void DrawLongPath(level::GameManager* manager) {
        if (!input->currentProgram()) return;
        // A long simple path by a depth-first search with a budget, then drawn arrow by arrow.
        const auto start = input->currentCursorCoords;
        std::vector<Direction> best, path;
        std::set<std::array<int32_t, 2>> visited{start};
        long budget = 300000;
        const Direction dirs[4] = {Direction::MoveNorth, Direction::MoveWest, Direction::MoveSouth,
                                   Direction::MoveEast};
        std::function<void(std::array<int32_t, 2>)> search = [&](std::array<int32_t, 2> at) {
            if (path.size() > best.size()) best = path;
            if (--budget < 0) return;
            for (Direction d : dirs) {
                const auto next = Assets::Scripts::WumpetCommon::MoveOne(at[0], at[1], d);
                if (visited.count(next) || !manager->CheckTilePassable(next[0], next[1]) ||
                    !manager->CanPassBetween(at[0], at[1], next[0], next[1]))
                    continue;
                visited.insert(next);
                path.push_back(d);
                search(next);
                path.pop_back();
                visited.erase(next);
            }
        };
        search(start);
        for (Direction d : best) input->AddDirectionProgramStep(d);
    }

    engine::Runtime runtime_;
    std::unique_ptr<engine::Host> host_;
};

void Repaint(benchmark::State& state, const char* name) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    LargestLevel level(name);
    if (!level.ready()) {
        state.SkipWithError("the level or its Wumpet is missing");
        return;
    }
    for (auto _ : state) level.drawing->DrawWumpetProgramming(level.input->currentProgram(), false);
    state.counters["cells"] = static_cast<double>(level.input->currentProgram()->DrawList().Count());
}

void BM_RepaintWholePath(benchmark::State& state) {
    Repaint(state, kLargest);
}
BENCHMARK(BM_RepaintWholePath)->Unit(benchmark::kMicrosecond);

// The same on a level of two happy Wumpets, each with a long path: the other's plan is painted too.
void BM_RepaintWithAnotherPlan(benchmark::State& state) {
    Repaint(state, "Crossroads");
}
BENCHMARK(BM_RepaintWithAnotherPlan)->Unit(benchmark::kMicrosecond);

// The last arrow taken back and drawn again, each with the restore, repaint and cursor update it brings:
// what one edit costs.
void BM_UndoRedoWithRepaint(benchmark::State& state) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    LargestLevel level;
    if (!level.ready()) {
        state.SkipWithError("the largest level or its Wumpet is missing");
        return;
    }
    for (auto _ : state) {
        level.input->UndoButton_OnClick();
        level.input->RedoButton_OnClick();
    }
    state.counters["per_edit"] =
        benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UndoRedoWithRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
