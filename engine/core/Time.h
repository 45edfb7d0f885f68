#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

namespace detail {
class RuntimeImpl;
}  // namespace detail

// Where the real time between frames comes from: the steady clock in the game, a fixed step in tests.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Real seconds since the previous call (the first call answers the time since the clock was made).
    virtual double NextFrameSeconds() = 0;
};

class SteadyFrameClock final : public FrameClock {
public:
    SteadyFrameClock();
    double NextFrameSeconds() override;

private:
    std::chrono::steady_clock::time_point last_;
};

class FixedStepClock final : public FrameClock {
public:
    explicit FixedStepClock(double stepSeconds = 1.0 / 60.0) : step_(stepSeconds) {}
    double NextFrameSeconds() override { return step_; }
    // Takes effect from the next frame. Negative steps are treated as zero.
    void SetStep(double stepSeconds) { step_ = stepSeconds < 0.0 ? 0.0 : stepSeconds; }
    double step() const { return step_; }

private:
    double step_;
};

// The frame's times. Values are fixed for the whole frame; inside FixedUpdate deltaTime() answers the
// fixed step and time() the fixed time, so the same code works in either phase.
class Time {
public:
    static float timeScale();
    // 1 is real time, 0 pauses game time (scaled waits and fixed steps stop; real-time waits go on).
    // A negative or non-finite scale is bad data: logged and treated as 0.
    static void SetTimeScale(float scale);

    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    // Must be positive; others are logged and ignored.
    static void SetFixedDeltaTime(float seconds);
    // Game time at the start of this frame (scaled).
    static float time();
    static double timeAsDouble();
    // Real time at the start of this frame since the runtime started.
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float realtimeSinceStartup() { return unscaledTime(); }
    static float fixedTime();
    static double fixedTimeAsDouble();
    // The longest step of game time a frame may take (default 1/3 s): deltaTime is the real step times the
    // scale, cut to this; a frame runs at most this much time's worth of fixed steps.
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    // Frames begun so far: 1 during the first frame.
    static std::int64_t frameCount();
    // Fixed steps run so far.
    static std::int64_t fixedStepCount();
    static bool inFixedTimeStep();

private:
    friend class Runtime;
    friend class detail::RuntimeImpl;
    friend class RoutineScheduler;
    struct State {
        double timeScale = 1.0;
        double deltaTime = 0.0;
        double unscaledDeltaTime = 0.0;
        double fixedDeltaTime = 0.02;
        double maximumDeltaTime = 1.0 / 3.0;
        double time = 0.0;
        double unscaledTime = 0.0;
        double fixedTime = 0.0;
        double fixedAccumulator = 0.0;
        std::int64_t frameCount = 0;
        std::int64_t fixedStepCount = 0;
        bool inFixedStep = false;
    };
    static State state_;
};

}  // namespace engine
