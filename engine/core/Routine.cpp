/*
 * Connects co_await in a routine to the current runtime's scheduler. The awaiters' await_suspend
 * writes a RoutineWait into the suspended routine's promise, and the scheduler later reads that
 * record to decide when to resume it. Awaiting a child Routine also starts it on the spot, so that
 * path checks the state of both parent and child before it records a wait. A Routine owns its
 * frame until Release hands it over.
 */
#include "engine/core/Routine.h"

#include <utility>

#include "engine/core/Runtime.h"

namespace engine {

bool RoutineHandle::IsRunning() const {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime != nullptr && runtime->routines().IsRunning(*this);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

Routine::Handle Routine::Release() noexcept {
    return std::exchange(handle_, nullptr);
}

// False resumes the parent at once, true leaves it suspended. With no runtime the child is dropped
// unrun when the awaiter goes.
bool Routine::Awaiter::await_suspend(Routine::Handle parent) {
    Runtime* runtime = Runtime::TryCurrent();
    if (runtime == nullptr) return false;
    RoutineScheduler& scheduler = runtime->routines();
    const RoutineHandle self = parent.promise().self;
    started = scheduler.StartChild(std::move(child), self);
    // The child ran up to its first wait; it may have ended, or ended its parent on the way.
    if (!scheduler.IsRunning(self)) return true;
    // A child that ended during StartChild found no recorded wait to wake, so the parent must go
    // on by itself here.
    if (!scheduler.IsRunning(started)) return false;
    RoutineScheduler::SetWait(parent, RoutineScheduler::WaitFor(started));
    return true;
}

void WaitNextFrame::await_suspend(Routine::Handle h) const noexcept {
    RoutineScheduler::SetWait(h, RoutineScheduler::WaitFor(RoutineWaitKind::NextFrame, 0.0));
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    RoutineScheduler::SetWait(h, RoutineScheduler::WaitFor(RoutineWaitKind::ScaledTime, seconds));
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
    RoutineScheduler::SetWait(h, RoutineScheduler::WaitFor(RoutineWaitKind::RealTime, seconds));
}

void WaitFixedStep::await_suspend(Routine::Handle h) const noexcept {
    RoutineScheduler::SetWait(h, RoutineScheduler::WaitFor(RoutineWaitKind::FixedStep, 0.0));
}

void WaitEndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    RoutineScheduler::SetWait(h, RoutineScheduler::WaitFor(RoutineWaitKind::EndOfFrame, 0.0));
}

void WaitRoutine::await_suspend(Routine::Handle h) const noexcept {
    RoutineScheduler::SetWait(h, RoutineScheduler::WaitFor(routine));
}

}  // namespace engine
