#pragma once

#include <SDL.h>

namespace engine::sdl_gl {

// Gives the window the game's icon: a round, warm-coloured creature face drawn in code, so no file can be
// missing.
void SetWindowIcon(SDL_Window* window);

}  // namespace engine::sdl_gl
