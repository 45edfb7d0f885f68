#pragma once

#include "world/task/BasicTask.h"
#include "world/task/FrameTime.h"

namespace world {
extern template class BasicTaskManager<ScaledFrameTime>;
extern template class BasicTask<ScaledFrameTime>;
}  // namespace world

namespace Corvane::Zentrio {

// The platform layer's own tasks: the same hosts, names and behaviour as the game's, except that a
// frame-counted deferred call adds up scaled frame time, so it follows the game's time scale.
using TaskManager = world::BasicTaskManager<world::ScaledFrameTime>;
using Task = world::BasicTask<world::ScaledFrameTime>;

}  // namespace Corvane::Zentrio
