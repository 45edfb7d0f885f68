/*
 * Gives the runtime its clock and a per-frame input hook, and on destruction removes only the
 * hook.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include <memory>

#include "engine/core/Time.h"

namespace engine {

HeadlessBackend::HeadlessBackend(Runtime& runtime, Clock clock, double frameStep)
    : runtime_(runtime), clockKind_(clock), frameStep_(frameStep) {
    if (clock == Clock::FixedStep) {
        auto fixed = std::make_unique<FixedStepClock>(frameStep);
        // Taken before the move below empties `fixed`; the runtime owns the clock.
        fixedClock_ = fixed.get();
        runtime_.SetClock(std::move(fixed));
    } else {
        runtime_.SetClock(std::make_unique<SteadyFrameClock>());
    }
    inputHook_ = runtime_.AddFrameHook(FrameHook::ReadInput, [this] {
        if (script_) script_(Time::frameCount());
    });
}

HeadlessBackend::~HeadlessBackend() {
    // The hook captures `this`, so it must not outlive the backend.
    runtime_.RemoveFrameHook(inputHook_);
}

void HeadlessBackend::SetFrameStep(double seconds) {
    frameStep_ = seconds;
    // Null with the steady clock, where only the stored number changes.
    if (fixedClock_ != nullptr) fixedClock_->SetStep(seconds);
}

}  // namespace engine
