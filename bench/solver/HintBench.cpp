// Time to hint: for every shipped puzzle level and every prefix of its own solution, the hint search from
// nothing cached, as the staged help asks for it. Counters give the 95th percentile and the slowest over
// all of them (run pinned to two cores: taskset -c 0,1). The service benchmark adds the hand-over to the
// worker thread and back, polled as the game polls once per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "puzzle/solver/Hint.h"
#include "puzzle/solver/HintService.h"
#include "tests/puzzle/solver/LevelFixture.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Question {
    std::shared_ptr<level::LevelData> level;
    solvertest::Prefix prefix;
};

const std::vector<Question>& Questions() {
    static const std::vector<Question> questions = [] {
        std::vector<Question> all;
        for (const auto& file : solvertest::PuzzleLevelFiles(WUMPETS_LEVELS_DIR)) {
            auto level = std::make_shared<level::LevelData>();
            std::string error;
            if (!level::LoadLevelFile(file.string(), *level, error)) continue;
            const solver::SolveResult solution = solver::Solve(*level, {});
            if (!solution.solved) continue;
            for (solvertest::Prefix& prefix : solvertest::SolutionPrefixes(*level, solution))
                all.push_back({level, std::move(prefix)});
        }
        return all;
    }();
    return questions;
}

void Report(benchmark::State& state, std::vector<double> millis, int unanswered) {
    if (millis.empty()) return;
    std::sort(millis.begin(), millis.end());
    state.counters["questions"] = static_cast<double>(millis.size());
    state.counters["p50_ms"] = millis[millis.size() / 2];
    state.counters["p95_ms"] = millis[std::min(millis.size() - 1, millis.size() * 95 / 100)];
    state.counters["max_ms"] = millis.back();
    state.counters["unanswered"] = unanswered;
}

// The search itself, on the calling thread.
void BM_TimeToHint(benchmark::State& state) {
    std::vector<double> millis;
    int unanswered = 0;
    for (auto _ : state) {
        millis.clear();
        unanswered = 0;
        for (const Question& question : Questions()) {
            const auto start = Clock::now();
            const solver::Hint hint =
                solver::FindHint(*question.level, question.prefix.drawn, question.prefix.selected, {});
            millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            if (hint.outcome != solver::Hint::Outcome::Found) ++unanswered;
            benchmark::DoNotOptimize(hint);
        }
    }
    Report(state, millis, unanswered);
}
BENCHMARK(BM_TimeToHint)->Unit(benchmark::kMillisecond)->Iterations(1);

// Through a fresh service per level (nothing cached), from Request to the Poll that hands the answer
// over, polled every millisecond.
void BM_TimeToHintThroughTheService(benchmark::State& state) {
    std::vector<double> millis;
    int unanswered = 0;
    for (auto _ : state) {
        millis.clear();
        unanswered = 0;
        std::unique_ptr<solver::HintService> service;
        const level::LevelData* serviced = nullptr;
        for (const Question& question : Questions()) {
            if (serviced != question.level.get()) {
                service = std::make_unique<solver::HintService>(*question.level, solver::SolveOptions{});
                serviced = question.level.get();
            }
            const auto start = Clock::now();
            service->Request(question.prefix.drawn, question.prefix.selected);
            std::optional<solver::Hint> hint;
            while (!(hint = service->Poll())) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            if (hint->outcome != solver::Hint::Outcome::Found) ++unanswered;
        }
    }
    Report(state, millis, unanswered);
}
BENCHMARK(BM_TimeToHintThroughTheService)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
