#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

// Helpers that let a scene builder read like the scene's outline:
//
//   GameObject* board = CreateChild(nullptr, "Board");
//   GameObject* tile = Spawn(tileTemplate->factory, {.parent = &board->transform(), .localPosition = {2, 0,
//   3}});
//
// Spawn makes the instance inactive, places it and only then activates it, so its components' Awake and
// OnEnable already see where it stands.

// A new active object under parent (a root of the active scene when parent is null) at a local position.
GameObject* CreateChild(Transform* parent, std::string name, Vector3 localPosition = {});
// The same with a Transform subclass (a RectTransform for UI) as its transform.
template <class TTransform>
GameObject* CreateChildWith(Transform* parent, std::string name) {
    GameObject* object = GameObject::CreateWith<TTransform>(std::move(name));
    if (parent != nullptr) object->transform().SetParent(parent, false);
    return object;
}

// Where a spawned instance goes, relative to its parent. An unset rotation or scale keeps the template's.
struct Placement {
    // Null: where GameObject::Create would put a new root (a root of the active scene).
    Transform* parent = nullptr;
    Vector3 localPosition = {};
    std::optional<Quaternion> localRotation = {};
    std::optional<Vector3> localScale = {};
};

// Makes one instance (a template's factory, or any function that creates objects and returns the root)
// with everything it creates held inactive: nothing in it has had Awake yet. Place it and set its
// settings, then Activate. Objects the maker creates as roots besides the one it returns are let go at
// Activate, as roots.
class InactiveInstance {
public:
    explicit InactiveInstance(const std::function<GameObject*()>& make);
    // Activates the instance where it was placed when Activate was not called.
    ~InactiveInstance();
    InactiveInstance(const InactiveInstance&) = delete;
    InactiveInstance& operator=(const InactiveInstance&) = delete;

    // The instance's root, or nullptr when the maker made nothing (or it has been destroyed since).
    GameObject* object() const { return object_.get(); }
    // Sets the instance's place; it moves under the parent at Activate. Without a Place the instance
    // keeps the local position the maker gave it and becomes a root.
    InactiveInstance& Place(const Placement& placement);
    // Moves the instance under its parent and makes it active: Awake and OnEnable run now. Returns the
    // instance (nullptr when there is none). Calling it again does nothing more.
    GameObject* Activate();

private:
    Ref<GameObject> holder_;
    Ref<GameObject> object_;
    Placement placement_;
    bool placed_ = false;
    bool activated_ = false;
};

// Make, place and activate in one call. nullptr when the maker made nothing.
GameObject* Spawn(const std::function<GameObject*()>& make, const Placement& placement = {});

}  // namespace engine
