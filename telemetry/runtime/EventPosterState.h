#pragma once

#include <set>

#include "engine/core/Guid.h"

namespace telemetry {

// The poster's shared state, kept apart from its routines so the storage can queue users without them.
struct PosterState {
    std::set<engine::Guid> awaiting;
    std::set<engine::Guid> posting;
    bool postingAll = false;
};

PosterState& PosterShared();

}  // namespace telemetry
