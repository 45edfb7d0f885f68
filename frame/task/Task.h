#pragma once

#include "support/task/BasicTask.h"
#include "support/task/FrameTime.h"
#include "support/task/TaskRoutine.h"

namespace support {
extern template class BasicTaskManager<UnscaledFrameTime>;
extern template class BasicTask<UnscaledFrameTime>;
}  // namespace support

namespace world {

// The game's tasks: a frame-counted deferred call counts real (unscaled) frame time, so it is neither
// slowed nor hastened by the game's time scale.
using TaskManager = support::BasicTaskManager<support::UnscaledFrameTime>;
using Task = support::BasicTask<support::UnscaledFrameTime>;
using TaskRoutine = support::TaskRoutine;
using FinishedHandler = support::FinishedHandler;

}  // namespace world
