// DoStep cost on levels in steady state: Wumpets walking closed loops, souls looking for lights they
// cannot see (the dearest path of a soul), rocks in the way. Also counts heap allocations per step.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "GridLevels.h"
#include "puzzle/data/LevelData.h"
#include "puzzle/sim/WumpetControllerForLevel.h"

namespace {

size_t g_allocations = 0;

}  // namespace

// A counting replacement of the global allocator. GCC sees the inlined malloc/free pair through the
// replacement and warns about a mismatch that is not there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace Assets::Scripts::WumpetCommon::ThingTypes;
using Assets::Scripts::WumpetCommon::NoCounterpartConjuror;
using Assets::Scripts::WumpetLogic::WumpetControllerForLevel;
using benchlevels::LevelShape;
using benchlevels::MakeLevel;

void RunSteps(benchmark::State& state, const LevelShape& shape) {
    const level::LevelData data = MakeLevel(shape);
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel sim(&data, &conjuror);
    sim.Reset();
    for (int i = 0; i < 8; ++i) sim.DoStep();  // let every cell's lists reach their size
    const size_t allocationsBefore = g_allocations;
    for (auto _ : state) {
        sim.DoStep();
        benchmark::ClobberMemory();
    }
    state.counters["parts"] = static_cast<double>(sim.StepOrder().size());
    state.counters["allocs/step"] =
        static_cast<double>(g_allocations - allocationsBefore) / static_cast<double>(state.iterations());
    // Seconds per part per step.
    state.counters["per_part"] =
        benchmark::Counter(static_cast<double>(sim.StepOrder().size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DoStep_Small(benchmark::State& state) {
    RunSteps(state, {10, 4, 3, 5});
}
void BM_DoStep_Large(benchmark::State& state) {
    RunSteps(state, {64, 200, 300, 400});
}

// The same density on growing grids, to show the cost grows with the number of parts.
void BM_DoStep_Scaling(benchmark::State& state) {
    const auto size = static_cast<int32_t>(state.range(0));
    const int cells = size * size;
    RunSteps(state, {size, cells * 200 / 4096, cells * 300 / 4096, cells * 400 / 4096});
}

// Building the simulation of a level (what loading a level, `run` and every `solve` start with), at the
// same density, to show the cost grows with the number of cells and not with its square.
void BM_Build(benchmark::State& state) {
    const auto size = static_cast<int32_t>(state.range(0));
    const int cells = size * size;
    const level::LevelData data =
        MakeLevel({size, cells * 200 / 4096, cells * 300 / 4096, cells * 400 / 4096});
    NoCounterpartConjuror conjuror;
    for (auto _ : state) {
        WumpetControllerForLevel sim(&data, &conjuror);
        benchmark::DoNotOptimize(sim.StepOrder().data());
    }
    state.counters["per_cell"] =
        benchmark::Counter(static_cast<double>(cells),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_DoStep_Small);
BENCHMARK(BM_DoStep_Large);
BENCHMARK(BM_DoStep_Scaling)->Arg(16)->Arg(32)->Arg(64)->Arg(128);
BENCHMARK(BM_Build)->Arg(32)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);

}  // namespace
