/*
 * Keeps the game's clock values in one shared static state and answers queries from it. The
 * setters here check their input and change only the scale, the fixed step and the maximum step.
 * Values are held as doubles and narrowed to float on reading.
 */
#include "engine/core/Time.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

Time::State Time::state_;

SteadyFrameClock::SteadyFrameClock() : last_(std::chrono::steady_clock::now()) {}

double SteadyFrameClock::NextFrameSeconds() {
    const auto now = std::chrono::steady_clock::now();
    // One reading of the clock serves both as the end of this frame and the start of the next, so
    // no time falls between frames.
    const double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return seconds;
}

float Time::timeScale() {
    return static_cast<float>(state_.timeScale);
}

void Time::SetTimeScale(float scale) {
    // NaN fails every comparison, so the sign test alone would let it through.
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::Warning("Time: time scale " + std::to_string(scale) + " is not a usable scale; using 0");
        scale = 0.0f;
    }
    state_.timeScale = scale;
}

float Time::deltaTime() {
    return static_cast<float>(state_.inFixedStep ? state_.fixedDeltaTime : state_.deltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(state_.unscaledDeltaTime);
}
float Time::fixedDeltaTime() {
    return static_cast<float>(state_.fixedDeltaTime);
}

void Time::SetFixedDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        Log::Warning("Time: fixed step " + std::to_string(seconds) + " is not positive; kept " +
                     std::to_string(state_.fixedDeltaTime));
        return;
    }
    state_.fixedDeltaTime = seconds;
}

float Time::time() {
    return static_cast<float>(timeAsDouble());
}
double Time::timeAsDouble() {
    // The double matters in long runs: past 65536 seconds neighbouring floats are 1/128 s apart,
    // coarse next to a 0.02 s step.
    return state_.inFixedStep ? state_.fixedTime : state_.time;
}
float Time::unscaledTime() {
    return static_cast<float>(state_.unscaledTime);
}
double Time::unscaledTimeAsDouble() {
    return state_.unscaledTime;
}
float Time::fixedTime() {
    return static_cast<float>(state_.fixedTime);
}
double Time::fixedTimeAsDouble() {
    return state_.fixedTime;
}
float Time::maximumDeltaTime() {
    return static_cast<float>(state_.maximumDeltaTime);
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        Log::Warning("Time: maximum frame step " + std::to_string(seconds) + " is not positive; ignored");
        return;
    }
    state_.maximumDeltaTime = seconds;
}

std::int64_t Time::frameCount() {
    return state_.frameCount;
}
std::int64_t Time::fixedStepCount() {
    return state_.fixedStepCount;
}
bool Time::inFixedTimeStep() {
    return state_.inFixedStep;
}

}  // namespace engine
