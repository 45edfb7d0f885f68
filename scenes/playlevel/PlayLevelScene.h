#pragma once

#include "scenes/playlevel/PlayLevelParts.h"

namespace scenes::playlevel {

// Registers the level scene "PlayLevel" (build index 1) and its object templates.
void RegisterPlayLevelScene();

// Builds the scene's objects in the active scene and answers its parts (the scene's builder).
PlayLevelParts BuildPlayLevel();

}  // namespace scenes::playlevel
