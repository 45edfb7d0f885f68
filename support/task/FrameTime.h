#pragma once

#include "engine/core/Time.h"

namespace support {

// What the frame-counted wait of a deferred call adds up, once per frame.
struct UnscaledFrameTime {
    static float FrameDuration() { return engine::Time::unscaledDeltaTime(); }
};

struct ScaledFrameTime {
    static float FrameDuration() { return engine::Time::deltaTime(); }
};

}  // namespace support
