#include "platform/zentrio/Task.h"

#include "world/task/BasicTaskImpl.h"

namespace world {

template class BasicTaskManager<ScaledFrameTime>;
template class BasicTask<ScaledFrameTime>;

}  // namespace world
