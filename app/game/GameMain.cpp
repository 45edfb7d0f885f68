#include "app/game/GameMain.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <tuple>

#include <malloc.h>
#include <unistd.h>

#include "app/game/CommandLine.h"
#include "app/game/GameResources.h"
#include "app/game/LevelChoice.h"
#include "app/game/RunStats.h"
#include "app/game/SaveProblemBanner.h"
#include "engine/backend/MakeHost.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/i18n/Translation.h"
#include "engine/os/ScreenCapture.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/resources/FileRead.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/script/ScriptRunner.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/FocusRing.h"
#include "frame/pieces/SceneNames.h"
#include "puzzle/data/GlobalData.h"
#include "scenes/registry/SceneRegistry.h"

namespace app::game {

namespace {
constexpr int kExitUsage = 2;
constexpr int kExitNoWindow = 1;
constexpr int kExitScriptFailed = 1;
// Scripts are a few hundred lines; anything far larger is not one.
constexpr std::size_t kMaxScriptBytes = 1024u * 1024u;

std::atomic<bool> g_interrupted{false};

// The first signal ends the run at the next frame, saving what a frame end saves; a second one, sent while
// a long piece of work holds the main thread, ends the process at once.
extern "C" void OnInterrupt(int signal) {
    if (g_interrupted.exchange(true)) ::_exit(128 + signal);
}

// After a scene change, once the new scene has drawn its first frame (and so loaded what it shows), the
// pictures and sounds only the old scene held go. What both scenes use stays loaded, as the new scene took it
// from the registry while the old one held it. The GPU copies go at the end of a later frame, so the heap
// hands what they freed back to the system some frames on, when the resident memory is written down for the
// stats. Then the GPU copies of pictures the new scene refers to but has not drawn since it came in go too
// (one level after another is the same scene, so what an earlier level showed would stay on): they decode
// again from their files when first drawn.
class SceneMemory {
public:
    SceneMemory(engine::Runtime& runtime, RunStats& stats) : runtime_(runtime), stats_(stats) {
        listener_ = runtime_.sceneLoaded().AddListener([this](engine::Scene& scene) {
            scene_ = scene.name();
            framesSinceLoad_ = 0;
            useMark_ = engine::render::GlTextureCache::UseMark();
        });
        hook_ = runtime_.AddFrameHook(engine::FrameHook::Draw, [this] { Settle(); });
    }
    ~SceneMemory() {
        runtime_.RemoveFrameHook(hook_);
        runtime_.sceneLoaded().RemoveListener(listener_);
    }
    SceneMemory(const SceneMemory&) = delete;
    SceneMemory& operator=(const SceneMemory&) = delete;

private:
    static constexpr int kTrimAfterFrames = 30;

    void Settle() {
        if (framesSinceLoad_ < 0) return;
        if (framesSinceLoad_ == 0) engine::ResourceFiles::ReleaseUnused();
        if (framesSinceLoad_ == kTrimAfterFrames) {
            engine::render::GlTextureCache::LetGoUnusedSince(useMark_);
            ::malloc_trim(0);
            stats_.SceneLoaded(scene_);
            framesSinceLoad_ = -1;
            return;
        }
        ++framesSinceLoad_;
    }

    engine::Runtime& runtime_;
    RunStats& stats_;
    engine::Runtime::HookId hook_ = 0;
    engine::Event<engine::Scene&>::ListenerId listener_ = 0;
    std::string scene_;
    std::uint64_t useMark_ = 0;
    // Frames drawn since the last scene came in; -1 once its memory is settled.
    int framesSinceLoad_ = -1;
};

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

    if (!options.dataDir.empty()) engine::SetPersistentDataPath(options.dataDir);

    std::string scriptText;
    if (!options.script.empty()) {
        // A folder, a pipe or a device is not a script: refused, so a wrong path never passes a run.
        std::string why;
        if (!engine::ReadWholeFile(options.script, kMaxScriptBytes, scriptText, why)) {
            std::cerr << "wumpets: cannot read the script '" << options.script << "': it " << why << "\n";
            return kExitUsage;
        }
    }

    const char* assetsFromEnvironment = std::getenv("WUMPETS_ASSETS_DIR");
    const std::filesystem::path assetsRoot = engine::ResourceFiles::ChooseRoot(
        options.assetsDir, assetsFromEnvironment != nullptr ? assetsFromEnvironment : "",
        WUMPETS_BUILT_IN_ASSETS_DIR);
    if (std::error_code error;
        !options.assetsDir.empty() && !std::filesystem::is_directory(assetsRoot, error)) {
        std::cerr << "wumpets: --assets-dir '" << options.assetsDir << "' is not a directory\n";
        return kExitUsage;
    }

    // The runtime starts the game's globals afresh, so they are set after it.
    engine::Runtime runtime;
    level::GlobalData::devKeys = DevKeysWanted(options, std::getenv("WUMPETS_DEV_KEYS"));
    engine::HostOptions hostOptions;
    if (options.headless) hostOptions.backend = engine::HostOptions::Backend::Headless;
    if (options.windowSize)
        std::tie(hostOptions.window.width, hostOptions.window.height) = *options.windowSize;
    const auto host = engine::MakeHost(runtime, hostOptions);
    if (!host->ok()) {
        std::cerr << "wumpets: " << host->error() << " (use --headless to run without a window)\n";
        return kExitNoWindow;
    }

    InstallGameResources(assetsRoot);
    engine::i18n::StartLanguage();
    // The focus hint names the key as the player's keyboard labels it.
    engine::focus_ring::SetKeyLabel([] {
        // TRANSLATORS: the keyboard key that presses the focused control, shown beside the focus ring.
        return engine::i18n::TrCtx("keyboard key", "Enter");
    });
    // Progress a full disk refused is tried again at every scene start, and a grown-up is told once; the
    // settings' last good copy is at most one scene old.
    runtime.sceneLoaded().AddListener([](engine::Scene&) { SaveProblemBanner::AtSceneStart(); });

    scenes::RegisterAll();

    if (!options.level.empty() && !ChooseLevel(options.level)) {
        std::cerr << "wumpets: there is no level named '" << options.level
                  << "' (names are the levels' mapName)\n";
        return kExitUsage;
    }
    const std::string scene =
        !options.level.empty() ? std::string(scene_names::kPlayLevel.name)
        : options.scene.empty()
            ? engine::SceneManager::SceneNameForIndex(scene_names::kLevelChooser.buildIndex)
            : options.scene;
    if (!engine::SceneManager::HasScene(scene)) {
        std::cerr << "wumpets: unknown scene '" << scene << "' (known: " << KnownScenes() << ")\n";
        return kExitUsage;
    }
    // Made after the host and its canvas drawing so that its screenshots see the whole drawn frame.
    std::unique_ptr<engine::script::ScriptRunner> script;
    if (!options.script.empty()) {
        script = std::make_unique<engine::script::ScriptRunner>(
            runtime, scriptText, std::filesystem::path(options.script).filename().string());
    }
    const auto scriptEnded = [&] { return script && script->finished(); };
    RunStats stats;
    SceneMemory sceneMemory(runtime, stats);
    runtime.LoadSceneNow(scene);

    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    bool screenshotWritten = options.screenshotAtEnd.empty();
    if (!options.stats.empty())
        host->SetFrameObserver([&stats](const engine::Host::FrameReport& report) {
            stats.FrameDone(report.workSeconds, report.presented, report.worldDrawCalls);
        });
    host->Run(
        options.frames, [&] { return g_interrupted.load() || scriptEnded(); },
        [&](std::int64_t, bool last) {
            if (last && !options.screenshotAtEnd.empty())
                screenshotWritten = engine::os::CaptureFrameToPng(options.screenshotAtEnd);
        });
    if (std::string error; !options.stats.empty() && !stats.Write(options.stats, error))
        std::cerr << "wumpets: " << error << "\n";
    runtime.NotifyApplicationQuit();
    host->StopServices();
    engine::ResourceFiles::Uninstall();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (!screenshotWritten) {
        std::cerr << "wumpets: could not write the screenshot '" << options.screenshotAtEnd << "'\n";
        return kExitNoWindow;
    }
    if (script) {
        script->Abandon(g_interrupted.load() ? "the run was interrupted before this line finished"
                                             : "the game ended before this line finished");
        if (script->result().failed()) {
            std::cerr << "wumpets: " << script->result().message << "\n";
            return kExitScriptFailed;
        }
    }
    return 0;
}

}  // namespace app::game
