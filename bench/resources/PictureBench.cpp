// What a picture costs the thread that first needs it: reading a built frame set's atlas and decoding it
// into pixels, as a first show does when the set was not decoded ahead. Sizes in pixels and bytes are
// given with each figure.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/resources/DeferredTexture.h"

namespace {

const char* const kSets[] = {"Wumpets/Happy/Idle", "Wumpets/Happy/Walk",   "Wumpets/Happy/Possess",
                             "Tiles/Portal",       "Lost/Lost_Walk_Front", "Effects/WaterSplash"};

void BM_FirstShowOfSetAtlas(benchmark::State& state) {
    const std::string set = kSets[state.range(0)];
    const std::string file = std::string(WUMPETS_RESOURCES_DIR) + "/" + set + ".atlas";
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto texture = engine::render::LoadTextureDeferred(file, set, false);
        bytes = texture->pixels().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetLabel(set);
    state.counters["MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_FirstShowOfSetAtlas)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
