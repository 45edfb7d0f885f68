// The solver on every shipped puzzle level, one benchmark per level, so the slowest stands out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "puzzle/data/LevelFile.h"
#include "puzzle/solver/Solver.h"

namespace {

// Registers one benchmark per level file while statics are initialized, before the benchmarks run,
// and solves that level afresh in each iteration. The shared pointer handed over at registration
// keeps the level alive until its run. Counters come from the last result, and an unsolved level
// is reported as an error with its reason.
void BM_Solve(benchmark::State& state, std::shared_ptr<level::LevelData> level) {
    solver::SolveResult result;
    for (auto _ : state) {
        result = solver::Solve(*level, {});
        benchmark::DoNotOptimize(result);
    }
    if (!result.solved) state.SkipWithError(("not solved: " + result.reason).c_str());
    state.counters["cells"] = result.cells;
    state.counters["steps"] = result.steps;
    state.counters["positions"] = static_cast<double>(result.expanded);
}

const bool kRegistered = [] {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(WUMPETS_LEVELS_DIR))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the list the same between runs.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        auto level = std::make_shared<level::LevelData>();
        std::string error;
        // The flag is read only once loading has succeeded, and levels that set it get no
        // benchmark.
        if (!level::LoadLevelFile(file.string(), *level, error) || level->showAffirmationOnWin) continue;
        benchmark::RegisterBenchmark(("BM_Solve/" + file.stem().string()).c_str(), BM_Solve, level)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
