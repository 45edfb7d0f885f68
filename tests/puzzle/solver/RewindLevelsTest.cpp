// Every shipped puzzle level, run with the solver's programs: going back in a run and stepping on again
// gives exactly the forward run, at every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "puzzle/data/LevelFile.h"
#include "puzzle/sim/RunHistory.h"
#include "puzzle/solver/Solver.h"
#include "tests/puzzle/sim/WholeState.h"

namespace {

namespace fs = std::filesystem;
using Assets::Scripts::WumpetCommon::NoCounterpartConjuror;
using Assets::Scripts::WumpetLogic::RunHistory;
using Assets::Scripts::WumpetLogic::WumpetControllerForLevel;
using simfixture::WholeState;
using States = std::vector<std::vector<std::string>>;

std::vector<fs::path> PuzzleLevelFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(WUMPETS_LEVELS_DIR))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Goes back `back` steps one at a time, checking each against the forward run, then steps on again.
void RewindAndReplay(WumpetControllerForLevel& sim, RunHistory& history, const States& forward, size_t back) {
    const size_t from = history.ShownStep();
    for (size_t i = 1; i <= back; ++i) {
        ASSERT_TRUE(history.MoveTo(sim, from - i, true));
        ASSERT_EQ(WholeState(sim), forward[from - i]) << "back at step " << from - i;
    }
    for (size_t step = from - back + 1; step <= from; ++step) {
        sim.DoStep();
        history.Record(sim);
        ASSERT_EQ(WholeState(sim), forward[step]) << "stepping on to step " << step;
    }
}

TEST(RewindEveryLevel, RunningRewindingAndRunningAgainMatchesTheForwardRun) {
    engine::ScopedLogCapture quiet;
    size_t puzzles = 0;
    for (const fs::path& file : PuzzleLevelFiles()) {
        level::LevelData data;
        std::string error;
        ASSERT_TRUE(level::LoadLevelFile(file.string(), data, error)) << error;
        if (data.showAffirmationOnWin) continue;
        SCOPED_TRACE(file.filename().string());
        ++puzzles;
        const solver::SolveResult solution = solver::Solve(data, {});
        ASSERT_TRUE(solution.solved) << solution.reason;

        // Each run on a fresh simulation: a soul keeps its look direction across a reset, so a second run
        // of the same programs need not be the first one.
        NoCounterpartConjuror conjuror;
        const auto fresh = [&] {
            auto sim = std::make_unique<WumpetControllerForLevel>(&data, &conjuror);
            EXPECT_TRUE(solver::DrawPrograms(*sim, solution.programs, error)) << error;
            return sim;
        };
        // A few steps past the win, where souls ascend and Wumpets stand at their paths' ends.
        const auto steps = static_cast<size_t>(solution.steps) + 3;
        const States forward = simfixture::DescribeRun(*fresh(), steps, WholeState);

        for (const size_t k : {steps / 2, steps}) {
            for (const size_t j : {size_t{1}, k / 2, k}) {
                SCOPED_TRACE("run " + std::to_string(k) + ", back " + std::to_string(j));
                auto run = fresh();
                WumpetControllerForLevel& sim = *run;
                RunHistory history;
                history.Begin(sim);
                for (size_t i = 0; i < k; ++i) {
                    sim.DoStep();
                    history.Record(sim);
                }
                RewindAndReplay(sim, history, forward, j);
                // Carrying on to the end still matches: nothing of the rewind is left behind.
                for (size_t step = k + 1; step <= steps; ++step) {
                    sim.DoStep();
                    history.Record(sim);
                    ASSERT_EQ(WholeState(sim), forward[step]) << "step " << step;
                }
                EXPECT_TRUE(sim.AllTheLostFound());
            }
        }
    }
    EXPECT_GT(puzzles, 0u) << "no puzzle level found in " << WUMPETS_LEVELS_DIR;
}

}  // namespace
