#include "engine/backend/headless/HeadlessFixture.h"

#include <cmath>

#include "engine/backend/MakeHost.h"
#include "engine/resources/Resources.h"

namespace engine::testing {

// The runtime starts and ends with the engine's and the game's static state at its start values, so what
// one test leaves there never reaches the next.
HeadlessFixture::HeadlessFixture() {
    runtime_ = std::make_unique<engine::Runtime>(std::make_unique<FixedStepClock>());
    host_ = MakeHost(*runtime_, HostOptions::Headless());
    backend_ = host_->As<HeadlessBackend>();
}

HeadlessFixture::~HeadlessFixture() {
    host_.reset();
    runtime_.reset();
}

void HeadlessFixture::TearDown() {
    runtime_->Clear();
    Resources::UnloadAll();
}

void HeadlessFixture::RunFrames(int count) {
    for (int i = 0; i < count; ++i) runtime_->RunFrame();
}

void HeadlessFixture::RunSeconds(double realSeconds) {
    const double step = backend_->frameStep();
    if (step <= 0.0) return;
    // The small allowance keeps 1.0 s at 1/60 s per frame at 60 frames rather than 61.
    const int frames = static_cast<int>(std::ceil(realSeconds / step - 1e-9));
    RunFrames(frames);
}

}  // namespace engine::testing
