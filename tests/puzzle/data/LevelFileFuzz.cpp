// Feeds arbitrary bytes to the level loader. A file that loads must write back to a file that loads to
// the same text, and must run in the simulation without fault (hand-written levels reach it unchecked).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "puzzle/data/LevelFile.h"
#include "puzzle/sim/WumpetControllerForLevel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    level::LevelData level;
    std::string error;
    if (!level::ParseLevelJson(text, "fuzz.json", level, error)) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    // Keep the simulation small: a huge grid is legal but slow, not interesting.
    if (static_cast<int64_t>(level.Width) * level.Height > 4096) return 0;
    const std::string written = level::WriteLevelJson(level);
    level::LevelData again;
    if (!level::ParseLevelJson(written, "written.json", again, error)) std::abort();
    if (level::WriteLevelJson(again) != written) std::abort();

    Assets::Scripts::WumpetCommon::NoCounterpartConjuror conjuror;
    Assets::Scripts::WumpetLogic::WumpetControllerForLevel sim(&level, &conjuror);
    sim.Reset();
    for (int step = 0; step < 8; ++step) sim.DoStep();
    sim.Reset();
    return 0;
}
