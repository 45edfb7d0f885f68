#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

// Helpers that let a scene builder read like the scene's outline:
//
//   GameObject* board = CreateChild(nullptr, "Board");
//   GameObject* marker = CreateChild(&board->transform(), "Marker", {2, 0, 3});

// A new active object under parent (a root of the active scene when parent is null) at a local position.
GameObject* CreateChild(Transform* parent, std::string name, Vector3 localPosition = {});

}  // namespace engine
