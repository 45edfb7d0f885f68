// What the game's languages cost: reading the Spanish catalogue, looking up one text, and switching the
// language of the whole level scene (every label rewritten, the overlay's included).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game/GameResources.h"
#include "app/game/LevelChoice.h"
#include "engine/backend/MakeHost.h"
#include "engine/core/Runtime.h"
#include "engine/i18n/Catalog.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/i18n/Translation.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "scenes/registry/SceneRegistry.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode, so its bytes reach the parser unchanged. A file that can't
// be opened gives an empty string, not an exception.
std::string SpanishBytes() {
    std::ifstream in(fs::path(WUMPETS_RESOURCES_DIR) / "Localization" / "es.mo", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void BM_ReadTheSpanishCatalogue(benchmark::State& state) {
    // The file is read once, before the loop, so the timing covers parsing alone and leaves the
    // disk out.
    const std::string bytes = SpanishBytes();
    for (auto _ : state) {
        std::string why;
        auto catalog = engine::i18n::Catalog::Parse(bytes, why);
        // SkipWithError doesn't leave the loop body: the rest of this pass still runs, and the
        // loop ends at its next check.
        if (!catalog) state.SkipWithError(why.c_str());
        benchmark::DoNotOptimize(catalog);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadTheSpanishCatalogue)->Unit(benchmark::kMicrosecond);

void BM_TranslateALevelsHint(benchmark::State& state) {
    std::string why;
    const auto catalog = engine::i18n::Catalog::Parse(SpanishBytes(), why);
    // Built as a string up front, so the loop times the lookup without constructing the key.
    const std::string hint =
        "Walk into water to carry some. Put a drop point on the fire, and the water puts it out!";
    for (auto _ : state) benchmark::DoNotOptimize(catalog->Find(hint));
}
BENCHMARK(BM_TranslateALevelsHint);

// One switch of the level scene from English to Spanish or back, as a grown-up's choice makes it.
void BM_SwitchTheLevelSceneLanguage(benchmark::State& state) {
    // The last argument, 0, keeps a driver already set in the environment.
    setenv("ALSOFT_DRIVERS", "null", 0);
    const fs::path dir = fs::temp_directory_path() / "wumpets-language-bench";
    fs::create_directories(dir);
    engine::SetPersistentDataPath(dir.string());
    {
        // This scope destroys the host, then the runtime, before the resource files and
        // preferences are closed below.
        engine::Runtime runtime;
        const auto host = engine::MakeHost(runtime, engine::HostOptions::Headless());
        app::game::InstallGameResources(WUMPETS_RESOURCES_DIR);
        scenes::RegisterAll();
        app::game::ChooseLevel("First Steps");
        runtime.LoadSceneNow("PlayLevel");
        for (int i = 0; i < 3; ++i) runtime.RunFrame();
        bool spanish = false;
        for (auto _ : state) {
            // Flipping first makes each pass a real change: es, en, es and so on. No frame runs in
            // the loop, so work left for the next frame isn't timed.
            spanish = !spanish;
            engine::i18n::SetLanguage(spanish ? "es" : "en");
        }
        // An odd number of passes ends in Spanish, and the language is set through a free
        // function, not on this runtime, so English is put back here.
        engine::i18n::SetLanguage("en");
        runtime.Clear();
    }
    engine::ResourceFiles::Uninstall();
    engine::PlayerPrefs::Close();
}
BENCHMARK(BM_SwitchTheLevelSceneLanguage)->Unit(benchmark::kMicrosecond);

}  // namespace
