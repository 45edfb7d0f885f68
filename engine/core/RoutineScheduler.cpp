/*
 * Keeps each started coroutine frame in a slot and, in each pass, resumes those whose recorded
 * wait has been met. Start runs a routine up to its first wait; later RunPass tests it with
 * Satisfied and calls Resume, which either goes on to Finish or counts the new wait. Ending a
 * routine merely marks its slot and lists it in ended_, and Collect frees the frame once no
 * routine is on the stack. Resumed code can start and stop routines, so loops that resume index
 * the vectors instead of holding iterators.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Wake times are doubles built from float durations; this absorbs the float's rounding so a 0.3 s wait at
// 60 frames per second ends on frame 18, not 19.
constexpr double kWakeTolerance = 1e-5;

// Generations are unique across runtimes, so a handle kept from an earlier runtime never names a routine
// of a later one.
std::uint32_t g_nextGeneration = 1;

std::string Describe(const Component* host) {
    return host != nullptr ? "'" + host->name + "'" : std::string("a destroyed component");
}
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    StopAll();
    Collect();
}

// The stored frame makes next-frame and timed waits strict: one begun in Update of frame 10 stores
// 10, fails the test in that frame's AfterUpdate pass and resumes in frame 11 at the earliest. A
// fixed-step wait stores the step count in the same field.
RoutineWait RoutineScheduler::WaitFor(RoutineWaitKind kind, double seconds) {
    const Time::State& time = Time::state_;
    RoutineWait wait;
    wait.kind = kind;
    wait.frame = time.frameCount;
    switch (kind) {
        case RoutineWaitKind::ScaledTime:
            wait.wakeTime = time.time + seconds;
            break;
        case RoutineWaitKind::RealTime:
            wait.wakeTime = time.unscaledTime + seconds;
            break;
        case RoutineWaitKind::FixedStep:
            wait.frame = time.fixedStepCount;
            break;
        default:
            break;
    }
    return wait;
}

RoutineWait RoutineScheduler::WaitFor(RoutineHandle other) {
    RoutineWait wait;
    wait.kind = RoutineWaitKind::Routine;
    wait.frame = Time::state_.frameCount;
    wait.routine = other;
    return wait;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* host) {
    if (!routine.valid()) return {};
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
        entries_.back().generation = g_nextGeneration;
        // Leaves 65536 generations between the starting values of successive new slots: 1, 65537,
        // 131073. Collect raises a slot's generation by one per use.
        g_nextGeneration += 1u << 16;
    }
    Entry& entry = entries_[slot];
    entry.frame = routine.Release();
    entry.host = host;
    entry.running = true;
    // Counts as this pass's turn, so the pass in progress does not resume it again.
    entry.lastPass = pass_;
    const RoutineHandle handle{slot, entry.generation};
    entry.frame.promise().self = handle;
    order_.push_back(slot);
    ++running_;
    // The entry reference may dangle after this, because the routine can start others and grow
    // entries_. The handle was copied out before, and may name a routine that has already ended.
    Resume(slot);
    return handle;
}

RoutineHandle RoutineScheduler::StartChild(Routine routine, RoutineHandle parent) {
    if (!IsRunning(parent)) return {};
    return Start(std::move(routine), entries_[parent.slot].host.get());
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return handle.slot < entries_.size() && entries_[handle.slot].generation == handle.generation &&
           entries_[handle.slot].running;
}

// A delta of -1 wraps to the largest size_t and unsigned addition wraps back, so 3 becomes 2.
// RunPass skips its walk when the counter is zero, so a change of wait that bypassed this could
// leave a routine asleep.
void RoutineScheduler::CountWait(RoutineWaitKind kind, int delta) {
    if (kind == RoutineWaitKind::FixedStep) waitingFixed_ += static_cast<std::size_t>(delta);
    if (kind == RoutineWaitKind::EndOfFrame) waitingEndOfFrame_ += static_cast<std::size_t>(delta);
}

// Frees nothing, because the frame may be on the stack right now. Unlike Finish it wakes no
// waiters at once; they find the routine not running at the next AfterUpdate pass.
void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Entry& entry = entries_[handle.slot];
    entry.running = false;
    --running_;
    CountWait(entry.frame.promise().wait.kind, -1);
    ended_.push_back(handle.slot);
}

void RoutineScheduler::StopAllOf(const Component* host) {
    if (running_ == 0 || host == nullptr) return;
    const Ref<Component> target(const_cast<Component*>(host));
    for (std::uint32_t slot : order_) {
        const Entry& entry = entries_[slot];
        if (entry.running && entry.host == target) Stop({slot, entry.generation});
    }
}

void RoutineScheduler::StopAll() {
    for (std::uint32_t slot : order_) {
        if (entries_[slot].running) Stop({slot, entries_[slot].generation});
    }
}

bool RoutineScheduler::Satisfied(const Entry& entry, RoutinePass pass) const {
    const RoutineWait& wait = entry.frame.promise().wait;
    const Time::State& time = Time::state_;
    switch (wait.kind) {
        case RoutineWaitKind::NextFrame:
            return pass == RoutinePass::AfterUpdate && time.frameCount > wait.frame;
        case RoutineWaitKind::ScaledTime:
            return pass == RoutinePass::AfterUpdate && time.frameCount > wait.frame &&
                   time.time + kWakeTolerance >= wait.wakeTime;
        case RoutineWaitKind::RealTime:
            return pass == RoutinePass::AfterUpdate && time.frameCount > wait.frame &&
                   time.unscaledTime + kWakeTolerance >= wait.wakeTime;
        case RoutineWaitKind::FixedStep:
            return pass == RoutinePass::FixedStep && time.fixedStepCount > wait.frame;
        // No frame test here: lastPass alone keeps a routine that waits again inside this pass
        // from running twice.
        case RoutineWaitKind::EndOfFrame:
            return pass == RoutinePass::EndOfFrame;
        case RoutineWaitKind::Routine:
            return pass == RoutinePass::AfterUpdate && !IsRunning(wait.routine);
        case RoutineWaitKind::None:
            // Suspended on something that is not an engine wait: treat it as the next frame.
            return pass == RoutinePass::AfterUpdate;
    }
    return false;
}

void RoutineScheduler::RunPass(RoutinePass pass) {
    if (pass == RoutinePass::FixedStep && waitingFixed_ == 0) return;
    if (pass == RoutinePass::EndOfFrame && waitingEndOfFrame_ == 0) return;
    ++pass_;
    // Routines started during the walk land beyond count and wait for a later pass.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t slot = order_[i];
        Entry& entry = entries_[slot];
        if (!entry.running || entry.lastPass == pass_) continue;
        if (!entry.host) {
            Stop({slot, entry.generation});
            continue;
        }
        if (!Satisfied(entry, pass)) continue;
        entry.lastPass = pass_;
        Resume(slot);
    }
    Collect();
}

void RoutineScheduler::Resume(std::uint32_t slot) {
    // Copied, since resuming may grow entries_ and move the Entry.
    const Routine::Handle frame = entries_[slot].frame;
    CountWait(frame.promise().wait.kind, -1);
    // Cleared while it runs, so a Stop from inside counts out kind None and leaves the counters
    // alone.
    frame.promise().wait = {};
    ++depth_;
    frame.resume();
    --depth_;
    // The routine may have been stopped while it ran (by itself or by code it called); then it is
    // already counted out.
    if (!entries_[slot].running) return;
    if (frame.promise().exception) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(frame.promise().exception);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        Log::Error("Routine of " + Describe(entries_[slot].host.get()) + " ended by an exception: " + what);
        Finish(slot);
        return;
    }
    if (frame.done()) {
        Finish(slot);
        return;
    }
    CountWait(frame.promise().wait.kind, +1);
}

void RoutineScheduler::Finish(std::uint32_t slot) {
    Entry& entry = entries_[slot];
    entry.running = false;
    --running_;
    ended_.push_back(slot);
    WakeWaitersOf({slot, entry.generation});
}

void RoutineScheduler::WakeWaitersOf(RoutineHandle finished) {
    // A parent waiting on this routine goes on at once, as if the child's code were its own.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const std::uint32_t slot = order_[i];
        const Entry& entry = entries_[slot];
        if (!entry.running || !entry.host) continue;
        const RoutineWait& wait = entry.frame.promise().wait;
        if (wait.kind == RoutineWaitKind::Routine && wait.routine == finished) {
            // Without this mark a parent that now awaits WaitEndOfFrame during the EndOfFrame pass
            // could be resumed again by the same RunPass.
            entries_[slot].lastPass = pass_;
            Resume(slot);
        }
    }
}

void RoutineScheduler::Collect() {
    // A destructor run below may call back into Collect; collecting_ turns that away and the outer
    // loop picks up what it ended.
    if (depth_ > 0 || collecting_ || ended_.empty()) return;
    collecting_ = true;
    std::erase_if(order_, [this](std::uint32_t slot) { return !entries_[slot].running; });
    // Destroying a frame runs its locals' destructors, which may start or stop routines: take the list first.
    while (!ended_.empty()) {
        std::vector<std::uint32_t> batch = std::move(ended_);
        ended_.clear();
        for (std::uint32_t slot : batch) {
            Routine::Handle frame = std::exchange(entries_[slot].frame, nullptr);
            entries_[slot].host.reset();
            // Old handles stop matching before the slot is reused. The slot is released in full
            // before the frame is destroyed, because a local's destructor may start a routine that
            // takes this same slot.
            ++entries_[slot].generation;
            freeSlots_.push_back(slot);
            if (frame) frame.destroy();
        }
    }
    collecting_ = false;
}

}  // namespace engine
