/*
 * Makes an object as a scene root, moves it under the parent if given, then sets its local
 * position.
 */
#include "engine/core/SceneBuilding.h"

#include <utility>

namespace engine {

GameObject* CreateChild(Transform* parent, std::string name, Vector3 localPosition) {
    GameObject* object = GameObject::Create(std::move(name));
    if (parent != nullptr) object->transform().SetParent(parent, false);
    object->transform().SetLocalPosition(localPosition);
    return object;
}

}  // namespace engine
