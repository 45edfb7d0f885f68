/*
 * Runs a tween by turning the stepper's result for each frame into a sampled value and, at the end
 * of a run, into callbacks.
 */
#include "engine/ui/Tween.h"

namespace engine {

void Tween::Play(bool forward) {
    SetDirection(forward);
    // Enabling comes before the step, because a step that finishes the run disables the tween
    // again.
    SetEnabled(true);
    Update();
}

void Tween::ResetToBeginning() {
    Rewind();
    // Rewind has already moved the factor, so this shows the new position.
    Sample(tweenFactor(), false);
}

void Tween::Toggle() {
    TweenStepper::Toggle();
    SetEnabled(true);
}

void Tween::Sample(float factor, bool isFinished) {
    OnUpdate(Shape(factor), isFinished);
}

void Tween::AddOnFinished(std::function<void()> callback) {
    onFinished_.push_back(std::move(callback));
}

void Tween::Update() {
    Step(AdvanceFrame());
}

void Tween::OnDisable() {
    ForgetStart();
}

void Tween::Step(const TweenStep& step) {
    switch (step.kind) {
        case TweenStep::Kind::Waiting:
            return;
        case TweenStep::Kind::Sampled:
            Sample(step.factor, false);
            return;
        case TweenStep::Kind::Finished:
            Sample(step.factor, true);
            // Disabled before the callbacks, so one that calls Play leaves the tween running.
            SetEnabled(false);
            OnFinished();
            // A copy, so a callback may add or clear callbacks while they run.
            const auto callbacks = onFinished_;
            for (const auto& callback : callbacks) {
                if (callback) callback();
            }
            return;
    }
}

}  // namespace engine
