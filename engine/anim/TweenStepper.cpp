/*
 * Moves a factor between 0 and 1 and shapes it for output. Advance waits out the delay, adds the
 * frame's share of the signed rate from amountPerDelta, then wraps, reflects or ends the run
 * according to style. It returns the raw factor, and Shape separately applies the easing and then
 * the curve. Direction lives solely in the sign of mAmountPerDelta_, so code that changes the rate
 * must preserve or deliberately set that sign.
 */
#include "engine/anim/TweenStepper.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;

}  // namespace

float TweenStepper::amountPerDelta() const {
    if (duration != mDuration_) {
        mDuration_ = duration;
        // A duration of 2 gives 0.5 per second, or -0.5 when running in reverse.
        const float magnitude = duration > 0.0f ? 1.0f / duration : 1000.0f;
        mAmountPerDelta_ = mAmountPerDelta_ < 0.0f ? -magnitude : magnitude;
    }
    return mAmountPerDelta_;
}

void TweenStepper::SetTweenFactor(float factor) {
    factor_ = std::clamp(factor, 0.0f, 1.0f);
}

void TweenStepper::SetDirection(bool forward) {
    // Going through amountPerDelta first takes in a changed duration, so the sign is put on the
    // current rate.
    const float magnitude = std::fabs(amountPerDelta());
    mAmountPerDelta_ = forward ? magnitude : -magnitude;
}

void TweenStepper::Toggle() {
    const float current = amountPerDelta();
    mAmountPerDelta_ = factor_ > 0.0f ? -current : std::fabs(current);
}

void TweenStepper::Rewind() {
    started_ = false;
    factor_ = amountPerDelta() < 0.0f ? 1.0f : 0.0f;
}

void TweenStepper::Restart(float newDuration) {
    factor_ = 0.0f;
    duration = newDuration;
    started_ = false;
    // Needs the new duration already in place, since amountPerDelta derives the rate from it.
    // Delay, method and steeperCurves keep their values.
    mAmountPerDelta_ = std::fabs(amountPerDelta());
    style = TweenStyle::Once;
    animationCurve = AnimationCurve::Identity();
}

TweenStep TweenStepper::Advance(float delta, float now) {
    if (!started_) {
        started_ = true;
        startTime_ = now + delay;
    }
    if (now < startTime_) return {TweenStep::Kind::Waiting, factor_};

    factor_ += delta * amountPerDelta();

    switch (style) {
        case TweenStyle::Loop:
            // Wrapping below 0 as well keeps a looping tween played in reverse going round instead of
            // sticking at its start while the factor runs off.
            if (factor_ > 1.0f || factor_ < 0.0f) factor_ -= std::floor(factor_);
            break;
        case TweenStyle::PingPong:
            if (factor_ > 1.0f) {
                // The overshoot is reflected back: 1.25 becomes 0.75, and the sign flips so the
                // next step moves down.
                factor_ = 1.0f - (factor_ - std::floor(factor_));
                mAmountPerDelta_ = -mAmountPerDelta_;
            } else if (factor_ < 0.0f) {
                factor_ = -factor_;
                factor_ -= std::floor(factor_);
                mAmountPerDelta_ = -mAmountPerDelta_;
            }
            break;
        case TweenStyle::Once:
            // Landing exactly on 0 or 1 is still a sample when the duration is not 0; the run
            // finishes on the step that passes the end.
            if (duration == 0.0f || factor_ > 1.0f || factor_ < 0.0f) {
                factor_ = std::clamp(factor_, 0.0f, 1.0f);
                return {TweenStep::Kind::Finished, factor_};
            }
            break;
    }
    return {TweenStep::Kind::Sampled, factor_};
}

// Four parabolas that meet at 1, with low points of 0.75, 0.9375 and 0.984375 between the later
// contacts.
float TweenStepper::Bounce(float v) {
    if (v < 0.363636f) return 7.5625f * v * v;
    if (v < 0.727272f) {
        v -= 0.545454f;
        return 7.5625f * v * v + 0.75f;
    }
    if (v < 0.90909f) {
        v -= 0.818181f;
        return 7.5625f * v * v + 0.9375f;
    }
    v -= 0.9545454f;
    return 7.5625f * v * v + 0.984375f;
}

float TweenStepper::Ease(TweenMethod method, bool steeper, float v) {
    switch (method) {
        case TweenMethod::Linear:
            return v;
        case TweenMethod::EaseIn:
            return steeper ? v * v : 1.0f - std::sin(kHalfPi * (1.0f - v));
        case TweenMethod::EaseOut:
            return steeper ? 1.0f - (1.0f - v) * (1.0f - v) : std::sin(kHalfPi * v);
        case TweenMethod::EaseInOut:
            if (steeper) {
                float w = 2.0f * v - 1.0f;
                const float sign = w >= 0.0f ? 1.0f : -1.0f;
                // Measures from the nearer end, squares, then restores the side: v = 0.25 gives w
                // = 0.5, then 0.75, and the result 0.5 - 0.375 = 0.125.
                w = 1.0f - std::fabs(w);
                w = 1.0f - w * w;
                return sign * w * 0.5f + 0.5f;
            }
            return v - std::sin(kTwoPi * v) / kTwoPi;
        case TweenMethod::BounceIn:
            return Bounce(v);
        case TweenMethod::BounceOut:
            // Bounce played backwards and upside down, so the bounces come at the start of the
            // run.
            return 1.0f - Bounce(1.0f - v);
    }
    return v;
}

float TweenStepper::Shape(float factor) const {
    float v = Ease(method, steeperCurves, std::clamp(factor, 0.0f, 1.0f));
    // The eased value serves as the curve's time, and the result may leave [0, 1] if the curve
    // does. An empty curve would evaluate to 0, hence the check.
    if (!animationCurve.empty()) v = animationCurve.Evaluate(v);
    return v;
}

}  // namespace engine
