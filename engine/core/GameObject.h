#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ComponentClass.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

namespace detail {
// The lifecycle phases a component class overrides, read from the types of its member pointers: an
// inherited member has type `void (Component::*)()`. An override the engine cannot see (private or
// protected) counts as overridden, which costs a call but is never wrong.
#define WUMPETS_PHASE_BIT(member, bit)                                                             \
    if constexpr (requires { &T::member; }) {                                                      \
        if constexpr (!std::is_same_v<decltype(&T::member), void (Component::*)()>) mask |= (bit); \
    } else {                                                                                       \
        mask |= (bit);                                                                             \
    }
template <class T>
constexpr std::uint8_t PhaseMask() {
    std::uint8_t mask = 0;
    WUMPETS_PHASE_BIT(Update, kPhaseUpdate)
    WUMPETS_PHASE_BIT(LateUpdate, kPhaseLateUpdate)
    WUMPETS_PHASE_BIT(FixedUpdate, kPhaseFixedUpdate)
    WUMPETS_PHASE_BIT(Start, kPhaseStart)
    return mask;
}
#undef WUMPETS_PHASE_BIT
}  // namespace detail

// A scene object: a name, tag, layer, active flag, a Transform and components. Owned by its scene (roots)
// or by its parent's Transform; nobody else frees it. Make one with Create, end it with Destroy.
class GameObject final : public Object {
public:
    std::string tag = "Untagged";
    int layer = 0;

    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // A new active root object in the active scene. Asserts that a Runtime exists.
    static GameObject* Create(std::string objectName = "GameObject");
    // The same with a Transform subclass (such as a UI rect transform) as its transform.
    template <class TTransform>
    static GameObject* CreateWith(std::string objectName) {
        static_assert(std::is_base_of_v<Transform, TTransform>);
        GameObject* object = Create(std::move(objectName));
        object->ReplaceTransform(std::make_unique<TTransform>(), detail::PhaseMask<TTransform>());
        return object;
    }

    // The first active object with this name in any loaded scene (objects already passed to Destroy do not
    // count); a path "A/B/C" names a root A and descendants under it. nullptr when there is none.
    static GameObject* Find(std::string_view nameOrPath);
    // The first active object with this tag, or nullptr.
    static GameObject* FindWithTag(std::string_view tagName);
    // Every active object with this tag, roots first in scene order, then depth-first.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tagName);

    // Adds a component and, if the object is active in the hierarchy, runs its Awake and OnEnable at once.
    // (Awake may Destroy its component, which takes effect at the end of the frame, but not DestroyImmediate
    // it.) Adding a Transform subclass replaces the transform, keeping its place in the tree and local
    // values; the old Transform is freed (its Refs read empty, pointers to it dangle).
    template <class T>
    T* AddComponent() {
        return AddComponent<T>([](T&) {});
    }
    // The same, with init(T&) run before Awake so settings are in place when Awake reads them.
    template <class T, class Init>
    T* AddComponent(Init&& init) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto component = std::make_unique<T>();
        T* raw = component.get();
        std::forward<Init>(init)(*raw);
        if constexpr (std::is_base_of_v<Transform, T>) {
            ReplaceTransform(std::move(component), detail::PhaseMask<T>());
            return raw;
        } else {
            Attach(std::move(component), detail::PhaseMask<T>());
            return raw;
        }
    }

    template <class T>
    T* GetComponent() const {
        return As<T>(FindComponent(&Matches<T>));
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        return AllAs<T>([&](std::vector<Component*>& out) { FindComponents(&Matches<T>, out); });
    }
    // This object first, then descendants depth-first. Inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return As<T>(FindComponentInChildren(&Matches<T>, includeInactive));
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return AllAs<T>([&](std::vector<Component*>& out) {
            FindComponentsInChildren(&Matches<T>, includeInactive, out);
        });
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        return As<T>(FindComponentInParent(&Matches<T>));
    }

    std::size_t componentCount() const { return components_.size(); }
    Component* GetComponentAt(std::size_t index) const { return components_.at(index).get(); }

    Transform& transform() const { return *transform_; }
    // Runs OnEnable/OnDisable of every component whose active state changes. Deactivating also ends the
    // routines of its components and of its descendants', silently.
    void SetActive(bool value);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    bool CompareTag(std::string_view tagName) const { return tag == tagName; }
    // The scene that owns this object (the keep-across-scene-changes scene after DontDestroyOnLoad).
    Scene& scene() const;
    // True once Destroy was called, until the flush frees it.
    bool IsDestroyQueued() const { return destroyQueued_; }
    Ref<GameObject> ref() { return Ref<GameObject>(this); }

private:
    friend class detail::RuntimeImpl;
    friend class Transform;

    explicit GameObject(std::string objectName);

    // The look-ups are out of line so the optimizer cannot see their "not found" path and warn about every
    // caller that dereferences the answer without a check.
    using ComponentMatch = bool (*)(const Component*);
    template <class T>
    static bool Matches(const Component* component) {
        return dynamic_cast<const T*>(component) != nullptr;
    }
    template <class T>
    static T* As(Component* component) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(component);
        } else {
            return dynamic_cast<T*>(component);
        }
    }
    template <class T, class Fill>
    static std::vector<T*> AllAs(Fill&& fill) {
        std::vector<Component*> found;
        fill(found);
        std::vector<T*> typed;
        typed.reserve(found.size());
        for (Component* component : found) typed.push_back(As<T>(component));
        return typed;
    }
    Component* FindComponent(ComponentMatch match) const;
    void FindComponents(ComponentMatch match, std::vector<Component*>& out) const;
    Component* FindComponentInChildren(ComponentMatch match, bool includeInactive) const;
    void FindComponentsInChildren(ComponentMatch match, bool includeInactive,
                                  std::vector<Component*>& out) const;
    Component* FindComponentInParent(ComponentMatch match) const;
    void Attach(std::unique_ptr<Component> component, std::uint8_t phases);
    void ReplaceTransform(std::unique_ptr<Transform> replacement, std::uint8_t phases);

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    bool destroying_ = false;
};

// Marks the object (with its children) or the component for destruction at the end of this frame:
// OnDisable and OnDestroy run from the flush, then it is freed and its Refs read empty. Destroying twice,
// or destroying nullptr, is harmless. A Transform cannot be destroyed on its own (logged).
void Destroy(GameObject* object);
void Destroy(Component* component);
// Frees at once. For authoring tools and tests only; asserts when the engine is walking that part of the
// tree.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
// Keeps a root object (and its children) across scene loads. For a child object a warning is logged and
// nothing changes.
void DontDestroyOnLoad(GameObject* object);

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
