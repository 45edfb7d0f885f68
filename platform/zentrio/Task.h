#pragma once

#include "support/task/BasicTask.h"
#include "support/task/FrameTime.h"
#include "support/task/TaskRoutine.h"

namespace support {
extern template class BasicTaskManager<ScaledFrameTime>;
extern template class BasicTask<ScaledFrameTime>;
}  // namespace support

namespace Corvane::Zentrio {

// The platform layer's own tasks: the same hosts, names and behaviour as the game's, except that a
// frame-counted deferred call adds up scaled frame time, so it follows the game's time scale.
using TaskManager = support::BasicTaskManager<support::ScaledFrameTime>;
using Task = support::BasicTask<support::ScaledFrameTime>;
using TaskRoutine = support::TaskRoutine;
using FinishedHandler = support::FinishedHandler;

}  // namespace Corvane::Zentrio
