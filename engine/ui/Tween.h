#pragma once

#include <functional>
#include <vector>

#include "engine/anim/TweenStepper.h"
#include "engine/core/Component.h"

namespace engine {

// The UI toolkit's tween: a component that drives one property of its own object from a start value
// to an end value while it is enabled. The settings (duration, delay, style, method, curve, real or game
// time) are the stepper's fields; ignoreTimeScale defaults to true, so tweens run on real time.
//
// Playing forward runs from the present point toward the end value, playing in reverse back toward the
// start value; a Once tween disables itself at either end. Disabling forgets the start time, so the next
// run waits its delay again.
//
// A tween runs whenever it is enabled, and a component is enabled when added: a tween that should wait
// for Play must be disabled (SetEnabled(false)) by whoever adds it.
class Tween : public Component, public TweenStepper {
public:
    // Sets the direction, enables the tween and takes this frame's step at once.
    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Jumps to the start of the present direction (the start value after a forward play, the end value
    // after a reverse one) and shows it; the delay is waited again on the next run.
    void ResetToBeginning();
    // Turns around (forward when at the start) and enables, without stepping now.
    void Toggle();
    // Applies `factor` (shaped by method and curve) to the property.
    void Sample(float factor, bool isFinished);

    // Called, in order, each time a Once run reaches an end. Safe to add from inside a callback.
    void AddOnFinished(std::function<void()> callback);
    void ClearOnFinished() { onFinished_.clear(); }

    // The start / end value becomes the property's present value.
    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}

    void Update() override;
    void OnDisable() override;

protected:
    // Applies the shaped factor: 0 is the start value, 1 the end value (curves may overshoot).
    virtual void OnUpdate(float factor, bool isFinished) = 0;
    // After a Once run has reached an end and the tween has disabled itself, before the callbacks.
    virtual void OnFinished() {}

private:
    void Step(const TweenStep& step);

    std::vector<std::function<void()>> onFinished_;
};

}  // namespace engine
