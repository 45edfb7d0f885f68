#pragma once

#include "engine/anim/AnimationCurve.h"

namespace engine {

enum class TweenMethod { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3, BounceIn = 4, BounceOut = 5 };

// What happens when the factor passes an end.
enum class TweenStyle { Once = 0, Loop = 1, PingPong = 2 };

struct TweenStep {
    enum class Kind {
        Waiting,   // the delay has not passed: nothing to apply
        Sampled,   // apply `factor`
        Finished,  // apply `factor` as the end value; a Once tween stops here
    };
    Kind kind = Kind::Waiting;
    float factor = 0.0f;  // the raw factor in [0, 1], before easing
};

// The clockwork every tween shares: a factor that moves between 0 and 1 over `duration` seconds after
// `delay`, in the direction given by the sign of the amount per second, bounced or wrapped at the ends
// by `style`, and shaped by `method` and `animationCurve` on its way out. It knows no clock: callers hand
// it each frame's delta and "now" on the clock they chose (see ignoreTimeScale).
class TweenStepper {
public:
    TweenMethod method = TweenMethod::Linear;
    TweenStyle style = TweenStyle::Once;
    // Applied after the easing; an empty curve is skipped.
    AnimationCurve animationCurve = AnimationCurve::Identity();
    // True: real (unscaled) time; false: game time, scaled by the time scale.
    bool ignoreTimeScale = true;
    float delay = 0.0f;
    float duration = 1.0f;
    // Quadratic instead of sine easing.
    bool steeperCurves = false;

    // Factor change per second; its sign is the direction. Recomputed, keeping the sign, whenever
    // `duration` has changed since the last call: 1 / duration, or 1000 for a duration of 0 or less.
    float amountPerDelta() const;
    bool isForward() const { return amountPerDelta() >= 0.0f; }

    float tweenFactor() const { return factor_; }
    // Clamped to [0, 1].
    void SetTweenFactor(float factor);

    // Sets the sign of the amount per second only.
    void SetDirection(bool forward);
    // Turns back towards the start when the factor is above 0, else forward.
    void Toggle();
    // The next Advance fixes a new start time, so the delay is waited again.
    void ForgetStart() { started_ = false; }
    // ForgetStart, and the factor goes to the beginning of the current direction (1 in reverse).
    void Rewind();
    // A fresh forward Once run over `newDuration` from factor 0 with the identity curve.
    void Restart(float newDuration);

    // One frame: `delta` is the frame's length and `now` the time, both on the tween's own clock.
    TweenStep Advance(float delta, float now);
    // Advance on this frame's real or game time (per ignoreTimeScale), read from engine::Time.
    TweenStep AdvanceFrame();

    // The factor as a tween applies it: clamped to [0, 1], eased, then through the curve.
    float Shape(float factor) const;
    static float Ease(TweenMethod method, bool steeper, float v);
    static float Bounce(float v);

    bool started() const { return started_; }
    float startTime() const { return startTime_; }

private:
    bool started_ = false;
    float startTime_ = 0.0f;
    mutable float mDuration_ = 0.0f;
    mutable float mAmountPerDelta_ = 1000.0f;
    float factor_ = 0.0f;
};

}  // namespace engine
