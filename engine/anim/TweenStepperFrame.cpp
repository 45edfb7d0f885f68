#include "engine/anim/TweenStepper.h"
#include "engine/core/FrameActivity.h"
#include "engine/core/Time.h"

namespace engine {

TweenStep TweenStepper::AdvanceFrame() {
    const TweenStep step = ignoreTimeScale ? Advance(Time::unscaledDeltaTime(), Time::unscaledTime())
                                           : Advance(Time::deltaTime(), Time::time());
    if (step.kind != TweenStep::Kind::Waiting) {
        // A tween that runs to an end is movement; one that loops forever only breathes.
        if (style == TweenStyle::Once)
            FrameActivity::NoteMotion();
        else
            FrameActivity::NoteBreathing();
    }
    return step;
}

}  // namespace engine
