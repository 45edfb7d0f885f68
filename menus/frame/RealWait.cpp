/*
 * Counts unscaled frame time, so a wait still ends while the game's time is stopped.
 */
#include "menus/frame/RealWait.h"

#include "engine/core/Time.h"

namespace menus {

engine::Routine RealWait(float seconds) {
    for (float timer = 0.0f; timer < seconds;) {
        timer += engine::Time::unscaledDeltaTime();
        co_await engine::WaitNextFrame{};
    }
}

}  // namespace menus
