#pragma once

#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace support {

// A scene object or its transform, for helpers that take either.
class TransformArg {
public:
    TransformArg(engine::Transform& transform) : transform_(&transform) {}
    TransformArg(engine::GameObject& object) : transform_(&object.transform()) {}
    engine::Transform& get() const { return *transform_; }

private:
    engine::Transform* transform_;
};

// Puts child under parent (keeping its world placement), then sets the given local position, then the
// given local rotation.
void MakeChildOf(TransformArg child, TransformArg parent);
void MakeChildOf(TransformArg child, TransformArg parent, engine::Vector3 localPosition);
void MakeChildOf(TransformArg child, TransformArg parent, engine::Quaternion localRotation);
void MakeChildOf(TransformArg child, TransformArg parent, engine::Vector3 localPosition,
                 engine::Quaternion localRotation);

// The direct children, in order.
std::vector<engine::Transform*> GetChildren(TransformArg parent);
std::vector<engine::GameObject*> GetChildObjects(TransformArg parent);
// The first direct child with exactly this name (no paths), or nullptr.
engine::Transform* GetChild(TransformArg parent, std::string_view name);
engine::GameObject* GetChildObject(TransformArg parent, std::string_view name);

// t takes other's world position, local rotation and local scale as they read under other's parent,
// and then goes back under its own parent, keeping that world placement.
void Copy(engine::Transform& t, const engine::Transform& other);

}  // namespace support
