#pragma once

#include "world/task/BasicTask.h"
#include "world/task/FrameTime.h"

namespace world {

extern template class BasicTaskManager<UnscaledFrameTime>;
extern template class BasicTask<UnscaledFrameTime>;

// The game's tasks: a frame-counted deferred call counts real (unscaled) frame time, so it is neither
// slowed nor hastened by the game's time scale.
using TaskManager = BasicTaskManager<UnscaledFrameTime>;
using Task = BasicTask<UnscaledFrameTime>;

}  // namespace world
