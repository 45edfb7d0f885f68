#pragma once

#include <SDL.h>

#include "engine/input/InputEvent.h"

namespace engine::sdl_gl {

// Sizes needed to turn window coordinates (points, top-left origin) into screen pixels (bottom-left origin).
struct WindowMetrics {
    int windowWidth = 1;
    int windowHeight = 1;
    int drawableWidth = 1;
    int drawableHeight = 1;
};

// The engine's event for an SDL event; false for events that are not input (window, quit) and for mouse
// events SDL made up from touches (the fingers report those themselves).
bool TranslateSdlEvent(const SDL_Event& event, const WindowMetrics& metrics, InputEvent& out);

KeyCode TranslateSdlKey(SDL_Keycode key);

}  // namespace engine::sdl_gl
