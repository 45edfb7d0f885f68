#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/backend/Host.h"
#include "engine/core/Runtime.h"

namespace engine {

// The null backend: no window, no sound, no pixels. Frames advance on a fixed step (`wumpets --headless`,
// tests, scripted runs, benchmarks), so a run does the same thing every time and as fast as the machine
// allows; the steady clock is there for timing a headless run against the wall. Input is whatever is
// queued on Input (a script from engine/script, a test's events), plus an optional per-frame function
// that tests use to push events at given frames.
class HeadlessBackend final : public Host {
public:
    enum class Clock { FixedStep, Steady };

    static constexpr const char* kName = "headless";

    // Installs its clock and input hook on the runtime; the runtime must outlive the backend.
    explicit HeadlessBackend(Runtime& runtime, Clock clock = Clock::FixedStep, double frameStep = 1.0 / 60.0);
    ~HeadlessBackend() override;

    bool ok() const override { return true; }
    const std::string& error() const override;
    const char* name() const override { return kName; }
    // Every frame counts as shown.
    bool RunFrame(const std::function<void()>& beforePresent = {}) override;

    // Only with the fixed-step clock; takes effect from the next frame.
    void SetFrameStep(double seconds);
    double frameStep() const { return frameStep_; }
    Clock clockKind() const { return clockKind_; }

    // Called at the read-input point of every frame with the frame number.
    using InputScript = std::function<void(std::int64_t frame)>;
    void SetInputScript(InputScript script) { script_ = std::move(script); }

private:
    Clock clockKind_;
    double frameStep_;
    FixedStepClock* fixedClock_ = nullptr;
    Runtime::HookId inputHook_ = 0;
    InputScript script_;
};

}  // namespace engine
