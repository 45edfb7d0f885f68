#pragma once

namespace scenes {

// Registers every scene of the game with the scene manager, every object template with Resources and the
// script verbs that know the game's objects. Call once at start-up, after the resource files are installed.
void RegisterAll();

}  // namespace scenes
