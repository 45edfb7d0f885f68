#include "app/game/GameMain.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "app/game/CommandLine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "scenes/placeholder/PlaceholderScenes.h"
#if defined(WUMPETS_HAVE_STORAGE)
#include "engine/storage/PersistentData.h"
#endif

namespace app::game {

namespace {
constexpr int kExitUsage = 2;
constexpr double kPacedFrameSeconds = 1.0 / 60.0;

std::atomic<bool> g_interrupted{false};

extern "C" void OnInterrupt(int) {
    g_interrupted.store(true);
}

std::string KnownScenes() {
    std::string names;
    for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i) {
        const std::string name = engine::SceneManager::SceneNameForIndex(i);
        if (name.empty()) continue;
        if (!names.empty()) names += ", ";
        names += name;
    }
    return names;
}
}  // namespace

int RunGame(const std::vector<std::string>& arguments) {
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::cerr << "wumpets: " << parsed.error << " (try 'wumpets --help')\n";
        return kExitUsage;
    }
    const GameOptions& options = parsed.options;
    if (options.help) {
        std::cout << UsageText();
        return 0;
    }
    if (options.version) {
        std::cout << "wumpets " << WUMPETS_VERSION << "\n";
        return 0;
    }

    if (!options.dataDir.empty()) {
#if defined(WUMPETS_HAVE_STORAGE)
        engine::SetPersistentDataPath(options.dataDir);
#else
        engine::Log::Warning("--data-dir is ignored: this build has no storage layer");
#endif
    }

    engine::Runtime runtime;
    // The windowed backend does not exist yet, so a windowed run uses the null one on the real clock.
    const bool paced = !options.headless;
    engine::HeadlessBackend backend(
        runtime, paced ? engine::HeadlessBackend::Clock::Steady : engine::HeadlessBackend::Clock::FixedStep);
    if (paced) engine::Log::Info("No windowed backend in this build yet: running on the headless backend");

    // TODO(lead): register the real scenes here once scenes/ has them, and drop the placeholders.
    scenes::placeholder::RegisterPlaceholderScenes();

    const std::string scene =
        options.scene.empty() ? engine::SceneManager::SceneNameForIndex(0) : options.scene;
    if (!engine::SceneManager::HasScene(scene)) {
        std::cerr << "wumpets: unknown scene '" << scene << "' (known: " << KnownScenes() << ")\n";
        return kExitUsage;
    }
    runtime.LoadSceneNow(scene);

    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    auto nextFrame = std::chrono::steady_clock::now();
    for (std::int64_t frame = 0; !options.frames || frame < *options.frames; ++frame) {
        if (g_interrupted.load() || runtime.quitRequested()) break;
        runtime.RunFrame();
        if (paced) {
            nextFrame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(kPacedFrameSeconds));
            std::this_thread::sleep_until(nextFrame);
        }
    }
    runtime.NotifyApplicationQuit();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    return 0;
}

}  // namespace app::game
