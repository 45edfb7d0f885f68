#pragma once

#include <memory>

union SDL_Event;

namespace engine::sdl_gl {

// Something of the window backend's that reads SDL's events as they come, before they become input.
class SdlEventReader {
public:
    virtual ~SdlEventReader() = default;
    virtual void OnSdlEvent(const SDL_Event& event) = 0;
};

// Game controllers through SDL's game-controller layer: opens each controller as it is plugged in (also
// those present at start), closes it when removed, and queues its buttons as pad events; the left stick
// arrives as the D-pad. Without the controller subsystem it does nothing.
std::unique_ptr<SdlEventReader> MakePadReader();

}  // namespace engine::sdl_gl
