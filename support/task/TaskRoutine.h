#pragma once

#include <coroutine>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/Routine.h"

namespace support {

// What a task routine may wait for.
using TaskWait =
    std::variant<engine::WaitNextFrame, engine::WaitSeconds, engine::WaitRealSeconds, engine::WaitFixedStep,
                 engine::WaitEndOfFrame, engine::WaitRoutine, engine::Routine>;

namespace detail {
template <class W, class Variant>
struct IsAlternative;
template <class W, class... Ws>
struct IsAlternative<W, std::variant<Ws...>> : std::bool_constant<(std::is_same_v<W, Ws> || ...)> {};
}  // namespace detail

template <class W>
concept TaskWaitable = detail::IsAlternative<std::remove_cvref_t<W>, TaskWait>::value;

// The work of a Task. It is written like an engine routine (`co_await engine::WaitSeconds{0.5f};`), but
// its task decides when it advances, so it can be paused or stopped between two waits. It may await the
// engine's waits or an engine Routine, which then runs to its end on the task's host.
// Lazy and move-only; destroying it frees its frame.
class [[nodiscard]] TaskRoutine {
public:
    using Wait = TaskWait;

    struct promise_type {
        Wait current;

        TaskRoutine get_return_object() noexcept { return TaskRoutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // Logged; the routine then counts as ended.
        void unhandled_exception() noexcept;

        template <TaskWaitable W>
        std::suspend_always await_transform(W&& wait) {
            current.emplace<std::remove_cvref_t<W>>(std::forward<W>(wait));
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    // An empty routine: it ends at its first advance.
    TaskRoutine() = default;
    TaskRoutine(TaskRoutine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    TaskRoutine& operator=(TaskRoutine&& other) noexcept;
    TaskRoutine(const TaskRoutine&) = delete;
    TaskRoutine& operator=(const TaskRoutine&) = delete;
    ~TaskRoutine();

    // Runs up to the next wait. False once the routine has ended (then there is no wait to take).
    bool MoveNext();
    // The wait asked for by the last MoveNext that answered true; a Routine is handed over once.
    Wait TakeCurrent();

private:
    explicit TaskRoutine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

}  // namespace support
