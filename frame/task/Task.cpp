/*
 * Instantiates here, once, the task templates the header declares extern.
 */
#include "frame/task/Task.h"

#include "support/task/BasicTaskImpl.h"

namespace support {

template class BasicTaskManager<UnscaledFrameTime>;
template class BasicTask<UnscaledFrameTime>;

}  // namespace support
