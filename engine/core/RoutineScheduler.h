#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

// The points of the frame at which suspended routines are looked at.
enum class RoutinePass : std::uint8_t { FixedStep, AfterUpdate, EndOfFrame };

// Owns every started routine and resumes each at most once per pass when its wait is met. Entries are
// visited in start order; a routine started during a pass waits for the next one. Frames of ended routines
// are freed after the pass (never while their own code is on the stack).
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Routine routine, Component* host);
    // Starts a routine on the host of a running one (for `co_await Child()`).
    RoutineHandle StartChild(Routine routine, RoutineHandle parent);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component* host);
    bool IsRunning(RoutineHandle handle) const;
    void RunPass(RoutinePass pass);
    // Ends every routine silently (runtime teardown).
    void StopAll();
    std::size_t runningCount() const { return running_; }

    // Frees the frames of ended routines now, unless a routine is on the stack.
    void Collect();

    // The awaiters describe their wait with these.
    static void SetWait(Routine::Handle routine, RoutineWait wait) { routine.promise().wait = wait; }
    static RoutineWait WaitFor(RoutineWaitKind kind, double seconds);
    static RoutineWait WaitFor(RoutineHandle other);

private:
    struct Entry {
        Routine::Handle frame;
        Ref<Component> host;
        std::uint32_t generation = 1;
        std::uint64_t lastPass = 0;
        bool running = false;
    };

    bool Satisfied(const Entry& entry, RoutinePass pass) const;
    // Resumes once; afterwards reports an escaped exception and ends a finished routine.
    void Resume(std::uint32_t slot);
    void Finish(std::uint32_t slot);
    void WakeWaitersOf(RoutineHandle finished);
    void CountWait(RoutineWaitKind kind, int delta);

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> order_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> ended_;
    std::uint64_t pass_ = 0;
    std::size_t running_ = 0;
    int depth_ = 0;
    bool collecting_ = false;
    std::size_t waitingFixed_ = 0;
    std::size_t waitingEndOfFrame_ = 0;
};

}  // namespace engine
