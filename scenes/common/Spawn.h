#pragma once

#include <string_view>

#include "engine/core/SceneBuilding.h"

namespace scenes {

// Makes an instance of the object template registered at `path`, placed before it wakes (see
// engine::Spawn). nullptr, with the reason in the log, when no template is registered there.
engine::GameObject* SpawnTemplate(std::string_view path, const engine::Placement& placement = {});

// The same in two steps, for builders that set an instance's settings before it wakes:
//
//   engine::InactiveInstance tile = scenes::MakeInactive("Tiles/Grass");
//   tile.Place({.parent = board, .localPosition = {x, 0, y}});
//   tile.object()->GetComponent<TileView>()->coord = {x, y};
//   tile.Activate();
//
// When nothing is registered at `path` the instance's object() is nullptr.
engine::InactiveInstance MakeInactive(std::string_view path);

}  // namespace scenes
