/*
 * Holds the single instantiation of the scaled-time task templates declared extern.
 */
#include "platform/zentrio/Task.h"

#include "support/task/BasicTaskImpl.h"

namespace support {

template class BasicTaskManager<ScaledFrameTime>;
template class BasicTask<ScaledFrameTime>;

}  // namespace support
