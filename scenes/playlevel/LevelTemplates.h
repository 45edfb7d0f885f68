#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace scenes::playlevel {

// Resource paths of the level scene's own object templates.
inline constexpr const char* kTileTemplate = "Level/Tile";
inline constexpr const char* kTestTileTemplate = "Level/TestTile";
inline constexpr const char* kTreeTemplate = "Level/Tree";

// Registers the tile, test tile and tree templates with Resources.
void RegisterLevelTemplates();

// The ground block of every water tile: a basin whose floor sits below the land around it.
const std::vector<engine::Vector3>& WaterBlockVerts();

}  // namespace scenes::playlevel
