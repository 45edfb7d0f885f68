/*
 * Adds up unscaled frame time, checking the limit before adding, so a zero wait ends at once.
 */
#include "frame/pieces/RealWait.h"

#include "engine/core/Time.h"

namespace menus {

bool RealTimer::Running() {
    if (timer_ >= seconds_) return false;
    timer_ += engine::Time::unscaledDeltaTime();
    return true;
}

}  // namespace menus
