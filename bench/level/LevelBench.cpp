// The level scene: loading the largest shipped level headless, and a running frame of a crowded 16 x 16
// level on the real backend under the offscreen video driver (1280 x 720; set LP_NUM_THREADS=4 for
// repeatable llvmpipe figures).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game/GameResources.h"
#include "app/game/LevelChoice.h"
#include "engine/backend/MakeHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/os/ProcessMemory.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "level/gen/LevelLoader.h"
#include "level/play/GameManager.h"
#include "level/play/HintStages.h"
#include "level/play/Hints.h"
#include "level/play/SeeThroughScenery.h"
#include "level/tiles/MapTileMono.h"
#include "puzzle/data/GlobalData.h"
#include "scenes/registry/SceneRegistry.h"
#include "tests/level/play/LevelFixtures.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLargest = "The Big Journey";

void Quiet() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const fs::path dir = fs::temp_directory_path() / "wumpets-level-bench";
    fs::create_directories(dir);
    engine::SetPersistentDataPath(dir.string());
}

level::GameManager* Manager() {
    engine::GameObject* object = engine::GameObject::Find("GameManager");
    return object != nullptr ? object->GetComponent<level::GameManager>() : nullptr;
}

// The largest level chosen on the headless backend with the game's resources, for as long as `use` runs.
template <class Use>
void OnLargestLevelHeadless(benchmark::State& state, Use use) {
    Quiet();
    {
        engine::Runtime runtime;
        const auto host = engine::MakeHost(runtime, engine::HostOptions::Headless());
        app::game::InstallGameResources(WUMPETS_RESOURCES_DIR);
        scenes::RegisterAll();
        if (!app::game::ChooseLevel(kLargest)) {
            state.SkipWithError("the largest level is missing");
        } else {
            use(runtime);
        }
        runtime.Clear();
    }
    engine::ResourceFiles::Uninstall();
    engine::PlayerPrefs::Close();
}

// From the scene load to the end of the first frame, in which the level is generated and shown. The
// first load in the process (pictures and level files read on first use) is left out.
void BM_LevelSceneLoadHeadless(benchmark::State& state) {
    OnLargestLevelHeadless(state, [&](engine::Runtime& runtime) {
        runtime.LoadSceneNow("PlayLevel");
        runtime.RunFrame();
        for (auto _ : state) {
            runtime.LoadSceneNow("PlayLevel");
            runtime.RunFrame();
        }
        state.counters["tiles"] =
            static_cast<double>(engine::GameObject::FindGameObjectsWithTag("Tile").size());
    });
}
BENCHMARK(BM_LevelSceneLoadHeadless)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The frames of the largest level while the staged help's search runs on its thread: from the press of
// the show-me button to the frame that shows the answer, each iteration on a fresh scene (nothing cached).
// max_frame_ms is the slowest of those frames.
void BM_FramesWhileTheHintSearchRuns(benchmark::State& state) {
    OnLargestLevelHeadless(state, [&](engine::Runtime& runtime) {
        double slowest = 0.0;
        double searching = 0.0;
        int64_t frames = 0;
        for (auto _ : state) {
            runtime.LoadSceneNow("PlayLevel");
            level::GameManager* manager = nullptr;
            for (int frame = 0; frame < 300; ++frame) {
                runtime.RunFrame();
                manager = Manager();
                if (manager != nullptr && manager->SimulationReady()) break;
            }
            auto* stages = manager != nullptr ? manager->GetComponent<level::HintStages>() : nullptr;
            level::TutorialController* tutorial =
                stages != nullptr ? stages->tutorialController.get() : nullptr;
            if (tutorial == nullptr) return state.SkipWithError("no staged help in the level scene");
            tutorial->shownOnce = true;
            stages->stopsSinceHint = stages->stopsBeforeShowMe;
            runtime.RunFrame();
            const auto start = std::chrono::steady_clock::now();
            stages->ShowMe_OnClick();
            while (stages->Searching()) {
                const auto before = std::chrono::steady_clock::now();
                runtime.RunFrame();
                const std::chrono::duration<double, std::milli> took =
                    std::chrono::steady_clock::now() - before;
                slowest = std::max(slowest, took.count());
                ++frames;
            }
            searching +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        state.counters["max_frame_ms"] = slowest;
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["search_ms"] = benchmark::Counter(searching, benchmark::Counter::kAvgIterations);
    });
}
BENCHMARK(BM_FramesWhileTheHintSearchRuns)->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame's look at what the scenery hides, on the largest level with every cell painted as a path would
// be: the worst the see-through trees and portals ever have to judge.
void BM_SeeThroughSceneryFrame(benchmark::State& state) {
    OnLargestLevelHeadless(state, [&](engine::Runtime& runtime) {
        if (!runtime.LoadSceneNow("PlayLevel")) return state.SkipWithError("the level scene is missing");
        for (int frame = 0; frame < 240; ++frame) runtime.RunFrame();
        level::GameManager* manager = Manager();
        auto* sight = manager != nullptr ? manager->GetComponent<level::SeeThroughScenery>() : nullptr;
        if (sight == nullptr) return state.SkipWithError("the level's scenery is missing");
        const level::TileTable& tiles = manager->mapTileObjects;
        const engine::Color white = engine::Color::white;
        for (int32_t x = 0; x < tiles.Width(); ++x)
            for (int32_t y = 0; y < tiles.Height(); ++y)
                if (level::MapTileMono* tile = tiles.At(x, y))
                    tile->SetProgrammingOverlay({}, {white, white, white, white, white}, 0.0f);
        for (auto _ : state) sight->LateUpdate();
        state.counters["trees"] = static_cast<double>(manager->levelLoader->scenery.size());
    });
}
BENCHMARK(BM_SeeThroughSceneryFrame)->Unit(benchmark::kMicrosecond);

// 16 x 16 tiles, ten Wumpets walking west along their rows and ten lost souls in the far rows, with a
// fire and a pond so the ground has animated parts too.
std::shared_ptr<level::LevelData> CrowdedLevel() {
    std::vector<std::string> rows;
    std::vector<simfixture::Program> programs;
    for (int x = 15; x >= 0; --x) {
        std::string row;
        for (int y = 15; y >= 0; --y) {
            std::string cell = ".";
            if (x < 10 && y == 0) cell = "W";
            if (x >= 11 && x <= 15 && (y == 8 || y == 12)) cell = "L";
            if (x == 13 && y == 3) cell = "F";
            if (x == 14 && (y == 4 || y == 5)) cell = "~";
            if (x == 15 && y == 15) cell = "P";
            row += cell + (y == 0 ? "" : " ");
        }
        rows.push_back(row);
        if (x < 10) programs.push_back({x, 0, "W W W W W W W W W W W W W W W"});
    }
    auto levelData = level::testing::MakeLevel("Crowded Bench", rows, programs);
    return levelData;
}

// A frame while the programs run: the simulation stepping, every view animating, the HUD drawn.
void BM_RunningLevelFrameOffscreen(benchmark::State& state) {
    Quiet();
    engine::Runtime runtime;
    // The game's window host, its sound and picture streaming included, with frames as fast as they come.
    const auto host = engine::MakeHost(
        runtime, {.window = {.width = 1280, .height = 720, .vsync = false, .pacedFramesPerSecond = 0.0}});
    if (!host->ok()) {
        state.SkipWithError(host->error().c_str());
        return;
    }
    engine::SdlGlBackend& window = *host->As<engine::SdlGlBackend>();
    {
        app::game::InstallGameResources(WUMPETS_RESOURCES_DIR);
        scenes::RegisterAll();
        auto crowded = CrowdedLevel();
        level::testing::RegisterLevel(crowded);
        level::GlobalData::mapSelectedInMenu = crowded->mapName;
        runtime.LoadSceneNow("PlayLevel");
        level::GameManager* manager = nullptr;
        for (int frame = 0; frame < 100000; ++frame) {
            window.RunFrame();
            manager = Manager();
            if (manager != nullptr && manager->SimulationReady()) break;
        }
        if (manager == nullptr || !manager->SimulationReady()) {
            state.SkipWithError("the level did not start");
        } else {
            manager->ToggleProgramButton_OnClick();
            for (int i = 0; i < 10; ++i) window.RunFrame();
            const double heapBefore = static_cast<double>(mallinfo2().uordblks) / 1048576.0;
            for (auto _ : state) window.RunFrame();
            state.counters["draws"] = window.renderer().stats().drawCalls;
            state.counters["rebuilds"] = window.renderer().stats().batchRebuilds;
            state.counters["rss_MiB"] = engine::os::ResidentMiB();
            // The heap's growth over the measured frames (the driver's allocations included).
            state.counters["heap_grew_MiB"] =
                static_cast<double>(mallinfo2().uordblks) / 1048576.0 - heapBefore;
            state.counters["running"] = manager->runProgram ? 1.0 : 0.0;
            state.SetLabel(window.rendererDescription());
        }
        runtime.Clear();
    }
    host->StopServices();
    engine::ResourceFiles::Uninstall();
    engine::PlayerPrefs::Close();
}
BENCHMARK(BM_RunningLevelFrameOffscreen)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
