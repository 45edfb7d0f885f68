#pragma once

namespace scenes {

// Registers every scene of the game with the scene manager and every object template with Resources.
// Call once at start-up, after the resource files are installed.
void RegisterAll();

}  // namespace scenes
