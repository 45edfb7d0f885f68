#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>

namespace engine {

// Names one started routine. Copyable; it stays valid after the routine ends and then reads as not running.
struct RoutineHandle {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t generation = 0;

    // True while the routine is started and has neither finished nor been stopped.
    bool IsRunning() const;
    bool operator==(const RoutineHandle&) const = default;
};

enum class RoutineWaitKind : std::uint8_t {
    None,
    NextFrame,
    ScaledTime,
    RealTime,
    FixedStep,
    EndOfFrame,
    Routine
};

// What a suspended routine waits for. Only handles, frame numbers and wake times: never pointers.
struct RoutineWait {
    RoutineWaitKind kind = RoutineWaitKind::None;
    std::int64_t frame = 0;
    double wakeTime = 0.0;
    RoutineHandle routine;
};

// The coroutine type of routines: `Routine Fade() { co_await WaitSeconds{1.0f}; ... }`.
// Lazy: calling the function only makes the frame; StartCoroutine runs it at once up to its first wait.
// Move-only; a Routine that was never started frees its frame when destroyed.
// Compiler faults to keep clear of: GCC 12 destroys twice a temporary made by ?: in a co_await
// expression that is passed by value to a routine (name it in a local first); clang 14's UBSan
// `function` check cannot build free-function coroutines (build with -fno-sanitize=function).
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineWait wait;
        RoutineHandle self;
        std::exception_ptr exception;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // Kept and reported to the log by the scheduler; the routine then counts as finished.
        void unhandled_exception() noexcept { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    // Hands the frame over (to the scheduler); the Routine is empty afterwards.
    Handle Release() noexcept;

    struct Awaiter;
    // `co_await Child();` starts the child on the awaiting routine's host and resumes when it ends.
    Awaiter operator co_await() && noexcept;

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

struct Routine::Awaiter {
    Routine child;
    RoutineHandle started;

    bool await_ready() const noexcept { return !child.valid(); }
    bool await_suspend(Routine::Handle parent);
    void await_resume() const noexcept {}
};

inline Routine::Awaiter Routine::operator co_await() && noexcept {
    return Awaiter{std::move(*this), {}};
}

// Resumes in the next frame, after Update.
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes after Update in the first frame whose game time (scaled) reaches now + seconds; never sooner than
// the next frame. While the time scale is 0 it does not resume.
struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Like WaitSeconds but on real (unscaled) time: it ignores the time scale.
struct WaitRealSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes right after the FixedUpdate calls of the next fixed step.
struct WaitFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes after this frame is drawn (or the next frame's, when already there), before the Destroy flush.
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes once the other routine has finished or been stopped (at once if it is not running).
struct WaitRoutine {
    RoutineHandle routine;
    bool await_ready() const noexcept { return !routine.IsRunning(); }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace engine
