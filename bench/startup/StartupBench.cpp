// How fast the game gets going: from a cold start to the first frame of the title screen, and from a level
// button press to the level on screen (without the fade's 0.6 s and the title card's own 3.1 s), on the
// game's own window host (its sound, background decoding and canvas drawing included) under the offscreen
// video driver.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game/GameResources.h"
#include "engine/backend/MakeHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "puzzle/data/GlobalData.h"
#include "scenes/registry/SceneRegistry.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path DataDir() {
    const fs::path dir = fs::temp_directory_path() / "wumpets-startup-bench";
    fs::create_directories(dir);
    return dir;
}

// Frames as fast as they come: the figures are the work, not a wait for the display.
const engine::HostOptions kUnpaced{.window = {.vsync = false, .pacedFramesPerSecond = 0.0}};

void Quiet() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
}

// The whole process: exec, window, assets, the menu scene and its first drawn frame, then exit.
void BM_ColdStartProcessToFirstTitleFrame(benchmark::State& state) {
    Quiet();
    const std::string command = std::string("'") + WUMPETS_EXE + "' --frames 1 --data-dir '" +
                                DataDir().string() + "' >/dev/null 2>&1";
    for (auto _ : state) {
        const auto start = Clock::now();
        const int status = std::system(command.c_str());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (status != 0) state.SkipWithError("the game did not run");
    }
}
BENCHMARK(BM_ColdStartProcessToFirstTitleFrame)
    ->Iterations(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same inside one process, up to the first frame only: window and GL context with the game's services,
// asset index, scene registration, building the menu scene and drawing it once.
void BM_StartToFirstTitleFrame(benchmark::State& state) {
    Quiet();
    engine::SetPersistentDataPath(DataDir().string());
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            engine::Runtime runtime;
            const auto host = engine::MakeHost(runtime, kUnpaced);
            if (!host->ok()) {
                state.SkipWithError(host->error().c_str());
                break;
            }
            app::game::InstallGameResources(WUMPETS_RESOURCES_DIR);
            scenes::RegisterAll();
            runtime.LoadSceneNow("LevelChooser");
            host->RunFrame();
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            runtime.Clear();
        }
        engine::ResourceFiles::Uninstall();
    }
    engine::PlayerPrefs::Close();
}
BENCHMARK(BM_StartToFirstTitleFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// A level button's scene load: the level scene built for the chosen level and its first frame drawn
// (what the player waits for beyond the fade and the title card). The biggest level of the set.
void BM_LevelButtonToLevelShown(benchmark::State& state) {
    Quiet();
    engine::SetPersistentDataPath(DataDir().string());
    engine::Runtime runtime;
    const auto host = engine::MakeHost(runtime, kUnpaced);
    if (!host->ok()) {
        state.SkipWithError(host->error().c_str());
        return;
    }
    {
        app::game::InstallGameResources(WUMPETS_RESOURCES_DIR);
        scenes::RegisterAll();
        runtime.LoadSceneNow("LevelChooser");
        host->RunFrame();
        for (auto _ : state) {
            level::GlobalData::mapSelectedInMenu = "The Big Journey";
            level::GlobalData::SetNextLevel();
            const auto start = Clock::now();
            runtime.LoadSceneNow("PlayLevel");
            host->RunFrame();
            host->RunFrame();
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            state.PauseTiming();
            runtime.LoadSceneNow("LevelChooser");
            host->RunFrame();
            state.ResumeTiming();
        }
        runtime.Clear();
    }
    // The background decoder ends before the pictures' files are let go, as at the game's end.
    host->StopServices();
    engine::ResourceFiles::Uninstall();
    engine::PlayerPrefs::Close();
}
BENCHMARK(BM_LevelButtonToLevelShown)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
