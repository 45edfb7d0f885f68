#pragma once

#include "engine/core/Routine.h"

namespace menus {

// Waits `seconds` of real time the way the frame pieces count it: a timer from 0 adds each frame's
// unscaled duration and waits one frame while it is below `seconds`, so it ends on the first check at
// which the timer has reached it.
engine::Routine RealWait(float seconds);

}  // namespace menus
