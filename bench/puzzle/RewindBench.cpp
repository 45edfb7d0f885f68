// What keeping a run for rewinding costs: bytes per step kept, the time to record a step and the time
// to put the world back to a step, on the largest shipped level (run with the solver's programs) and on
// generated levels of 16 x 16 and 64 x 64 (the latter with 900 parts besides the grounds).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GridLevels.h"
#include "puzzle/data/LevelFile.h"
#include "puzzle/sim/RunHistory.h"
#include "puzzle/sim/WumpetControllerForLevel.h"
#include "puzzle/solver/Solver.h"

namespace {

using Assets::Scripts::WumpetCommon::NoCounterpartConjuror;
using Assets::Scripts::WumpetLogic::RunHistory;
using Assets::Scripts::WumpetLogic::WumpetControllerForLevel;

// The shipped puzzle level with the most cells.
level::LevelData LargestShippedLevel() {
    level::LevelData largest;
    for (const auto& entry : std::filesystem::directory_iterator(WUMPETS_LEVELS_DIR)) {
        if (entry.path().extension() != ".json") continue;
        level::LevelData data;
        std::string error;
        if (!level::LoadLevelFile(entry.path().string(), data, error) || data.showAffirmationOnWin) continue;
        if (data.Width * data.Height > largest.Width * largest.Height) largest = data;
    }
    return largest;
}

struct Run {
    level::LevelData data;
    NoCounterpartConjuror conjuror;
    std::unique_ptr<WumpetControllerForLevel> sim;
};

std::unique_ptr<Run> SolvedLargest() {
    auto run = std::make_unique<Run>();
    run->data = LargestShippedLevel();
    run->sim = std::make_unique<WumpetControllerForLevel>(&run->data, &run->conjuror);
    const solver::SolveResult solution = solver::Solve(run->data, {});
    std::string error;
    if (solution.solved) solver::DrawPrograms(*run->sim, solution.programs, error);
    return run;
}

std::unique_ptr<Run> Generated(const benchlevels::LevelShape& shape) {
    auto run = std::make_unique<Run>();
    run->data = benchlevels::MakeLevel(shape);
    run->sim = std::make_unique<WumpetControllerForLevel>(&run->data, &run->conjuror);
    return run;
}

// Records a whole run of `steps` (the history's capacity when 0) per iteration.
void RecordRun(benchmark::State& state, Run& run, size_t steps) {
    WumpetControllerForLevel& sim = *run.sim;
    RunHistory history;
    if (steps == 0) steps = history.Capacity();
    for (auto _ : state) {
        state.PauseTiming();
        sim.Reset();
        state.ResumeTiming();
        history.Begin(sim);
        for (size_t i = 0; i < steps; ++i) {
            sim.DoStep();
            history.Record(sim);
        }
    }
    const double kept = static_cast<double>(history.LastStep() - history.FirstStep());
    state.counters["parts"] = static_cast<double>(sim.StepOrder().size());
    state.counters["steps"] = kept;
    state.counters["bytes/step"] = static_cast<double>(history.Bytes()) / kept;
    state.counters["bytes"] = static_cast<double>(history.Bytes());
    state.counters["per_step"] =
        benchmark::Counter(static_cast<double>(steps),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Puts the world back to kept steps in a jumbled order, as dragging along the timeline does.
void Scrub(benchmark::State& state, Run& run) {
    WumpetControllerForLevel& sim = *run.sim;
    RunHistory history;
    sim.Reset();
    history.Begin(sim);
    for (size_t i = 0; i < history.Capacity(); ++i) {
        sim.DoStep();
        history.Record(sim);
    }
    const size_t span = history.LastStep() - history.FirstStep() + 1;
    size_t i = 0;
    for (auto _ : state) {
        history.MoveTo(sim, history.FirstStep() + (i++ * 37) % span, false);
        benchmark::ClobberMemory();
    }
}

void BM_Record_LargestShipped_Solution(benchmark::State& state) {
    static const auto run = SolvedLargest();
    RecordRun(state, *run, 30);
}
void BM_Record_LargestShipped_FullCapacity(benchmark::State& state) {
    static const auto run = SolvedLargest();
    RecordRun(state, *run, 0);
}
void BM_Record_Generated16(benchmark::State& state) {
    static const auto run = Generated({16, 12, 18, 25});
    RecordRun(state, *run, 0);
}
void BM_Record_Generated64_900Parts(benchmark::State& state) {
    static const auto run = Generated({64, 200, 300, 400});
    RecordRun(state, *run, 0);
}
void BM_Scrub_LargestShipped(benchmark::State& state) {
    static const auto run = SolvedLargest();
    Scrub(state, *run);
}
void BM_Scrub_Generated64_900Parts(benchmark::State& state) {
    static const auto run = Generated({64, 200, 300, 400});
    Scrub(state, *run);
}

BENCHMARK(BM_Record_LargestShipped_Solution)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Record_LargestShipped_FullCapacity)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Record_Generated16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Record_Generated64_900Parts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scrub_LargestShipped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scrub_Generated64_900Parts)->Unit(benchmark::kMicrosecond);

}  // namespace
