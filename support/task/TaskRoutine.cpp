/*
 * Drives a task's coroutine from wait to wait: MoveNext resumes the body, which leaves its next
 * wait in the promise, and TakeCurrent then moves that wait out.
 */
#include "support/task/TaskRoutine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace support {

void TaskRoutine::promise_type::unhandled_exception() noexcept {
    try {
        // Rethrowing the active exception gives it back its type, so that what() can be read.
        throw;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Task routine ended by an exception: ") + e.what());
    } catch (...) {
        engine::Log::Error("Task routine ended by an unknown exception");
    }
}

TaskRoutine& TaskRoutine::operator=(TaskRoutine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

TaskRoutine::~TaskRoutine() {
    if (handle_) handle_.destroy();
}

bool TaskRoutine::MoveNext() {
    // Resuming an empty or finished coroutine is undefined, so both count as ended.
    if (!handle_ || handle_.done()) return false;
    handle_.resume();
    return !handle_.done();
}

TaskRoutine::Wait TaskRoutine::TakeCurrent() {
    Wait wait = std::move(handle_.promise().current);
    // Replaces the moved-from wait, so a Routine given away does not linger in the promise.
    handle_.promise().current.emplace<engine::WaitNextFrame>();
    return wait;
}

}  // namespace support
