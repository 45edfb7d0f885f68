#pragma once

#include <memory>

#include "engine/core/Routine.h"
#include "engine/net/HttpRequest.h"

namespace engine::net {

// `co_await WaitUntilDone(request);` resumes the routine after Update of the first frame in which the
// request reads as done (at once when it already is). The routine keeps the request alive meanwhile; a
// caller with its own time-out polls isDone() frame by frame instead.
Routine WaitUntilDone(std::shared_ptr<const HttpRequest> request);

}  // namespace engine::net
