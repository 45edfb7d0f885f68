/*
 * Instantiates the unscaled-time task templates here, matching the header's extern declarations.
 */
#include "world/task/Task.h"

#include "world/task/BasicTaskImpl.h"

namespace world {

template class BasicTaskManager<UnscaledFrameTime>;
template class BasicTask<UnscaledFrameTime>;

}  // namespace world
