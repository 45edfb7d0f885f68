/*
 * Runs the runtime's frames with no window, feeding the script through a ReadInput hook and
 * choosing the clock once, in the constructor.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include <memory>

#include "engine/core/Time.h"

namespace engine {

HeadlessBackend::HeadlessBackend(Runtime& runtime, Clock clock, double frameStep)
    : Host(runtime), clockKind_(clock), frameStep_(frameStep) {
    if (clock == Clock::FixedStep) {
        auto fixed = std::make_unique<FixedStepClock>(frameStep);
        // The runtime takes ownership of the clock on the next line; this pointer stays behind so
        // SetFrameStep can reach it, and is null with the steady clock.
        fixedClock_ = fixed.get();
        runtime.SetClock(std::move(fixed));
    } else {
        runtime.SetClock(std::make_unique<SteadyFrameClock>());
    }
    inputHook_ = runtime.AddFrameHook(FrameHook::ReadInput, [this] {
        if (script_) script_(Time::frameCount());
    });
}

HeadlessBackend::~HeadlessBackend() {
    ReleaseServices();
    // The hook captures this, so it must not outlive the backend.
    runtime().RemoveFrameHook(inputHook_);
}

const std::string& HeadlessBackend::error() const {
    static const std::string none;
    return none;
}

bool HeadlessBackend::RunFrame(const std::function<void()>& beforePresent) {
    runtime().RunFrame();
    if (beforePresent) beforePresent();
    return true;
}

void HeadlessBackend::SetFrameStep(double seconds) {
    frameStep_ = seconds;
    if (fixedClock_ != nullptr) fixedClock_->SetStep(seconds);
}

}  // namespace engine
