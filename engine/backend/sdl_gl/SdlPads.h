#pragma once

#include <memory>

#include "engine/backend/sdl_gl/SdlGlBackend.h"

namespace engine::sdl_gl {

// Game controllers through SDL's game-controller layer: opens each controller as it is plugged in (also
// those present at start), closes it when removed, and queues its buttons as pad events; the left stick
// arrives as the D-pad. Without the controller subsystem it does nothing.
std::unique_ptr<BackendService> MakePadService();

}  // namespace engine::sdl_gl
