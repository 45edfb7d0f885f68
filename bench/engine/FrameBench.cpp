#include <memory>

#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace {

constexpr int kComponents = 10000;
constexpr int kComponentsPerObject = 10;
constexpr int kRoutines = 1000;

class Idle : public engine::Component {
public:
    void Update() override {}
};

class Quiet : public engine::Component {};

engine::Routine WaitLong() {
    // Far beyond any benchmark run, so every frame looks at the routine and leaves it waiting.
    co_await engine::WaitSeconds{1.0e6f};
}

template <class T>
void Populate(int routines) {
    for (int i = 0; i < kComponents / kComponentsPerObject; ++i) {
        engine::GameObject* object = engine::GameObject::Create("Object");
        for (int j = 0; j < kComponentsPerObject; ++j) object->AddComponent<T>();
    }
    engine::Component* host = engine::GameObject::Create("Host")->AddComponent<Quiet>();
    for (int i = 0; i < routines; ++i) static_cast<void>(host->StartCoroutine(WaitLong()));
}

template <class T>
void RunFrames(benchmark::State& state) {
    engine::Runtime runtime(std::make_unique<engine::FixedStepClock>(1.0 / 60.0));
    Populate<T>(static_cast<int>(state.range(0)));
    runtime.RunFrame();  // Start runs here, outside the measurement
    for (auto _ : state) runtime.RunFrame();
    state.counters["per_component"] = benchmark::Counter(
        kComponents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 10,000 components with an empty Update and 1,000 routines waiting on game time: the frame's fixed cost.
void BM_FrameIdleUpdates(benchmark::State& state) {
    RunFrames<Idle>(state);
}
BENCHMARK(BM_FrameIdleUpdates)->Arg(kRoutines)->Arg(0)->Unit(benchmark::kMicrosecond);

// The same number of components overriding no phase: they should cost nothing per frame.
void BM_FrameQuietComponents(benchmark::State& state) {
    RunFrames<Quiet>(state);
}
BENCHMARK(BM_FrameQuietComponents)->Arg(kRoutines)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
