#include "engine/anim/TweenStepper.h"
#include "engine/core/Time.h"

namespace engine {

TweenStep TweenStepper::AdvanceFrame() {
    if (ignoreTimeScale) return Advance(Time::unscaledDeltaTime(), Time::unscaledTime());
    return Advance(Time::deltaTime(), Time::time());
}

}  // namespace engine
