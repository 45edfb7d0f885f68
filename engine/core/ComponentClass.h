#pragma once

// The Component class alone; include engine/core/Component.h, which also brings GameObject and Transform.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

namespace detail {
class RuntimeImpl;

enum PhaseBits : std::uint8_t {
    kPhaseUpdate = 1,
    kPhaseLateUpdate = 2,
    kPhaseFixedUpdate = 4,
    kPhaseStart = 8,
};
}  // namespace detail

// Behaviour attached to a GameObject. Override the lifecycle calls you need; the engine calls each phase
// only on components whose class overrides it, so a component without per-frame phases costs nothing per
// frame. Order: Awake when added to an active object (or when it first becomes active), OnEnable whenever it
// becomes active and enabled, Start once before its first FixedUpdate/Update, then the per-frame phases,
// OnDisable when it stops being active and enabled, OnDestroy once from the end-of-frame Destroy flush (only
// if Awake ran). Components are owned by their GameObject: create them with AddComponent, never with new.
class Component : public Object {
public:
    Component();
    ~Component() override;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Sent to every component of every loaded object whose Awake has run, enabled or not.
    virtual void OnApplicationPause(bool paused) { static_cast<void>(paused); }
    virtual void OnApplicationFocus(bool focused) { static_cast<void>(focused); }
    virtual void OnApplicationQuit() {}

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    // Safe to call from any phase; OnEnable/OnDisable run at once when the active state changes.
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return active_; }
    bool CompareTag(std::string_view tag) const;

    // Sibling and hierarchy look-ups (defined in GameObject.h).
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Runs the routine at once up to its first wait, then from the scheduler. The routine ends silently
    // when this component is destroyed or its object becomes inactive. On an inactive object nothing runs:
    // a warning is logged and the handle reads as not running.
    RoutineHandle StartCoroutine(Routine routine);
    // Ends the routine; it is not resumed again. Harmless for a routine that already ended. Safe to call
    // from inside the routine itself: it then runs on to its next wait and stops there.
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // A Ref of this component as T (asserts that it is one).
    template <class T = Component>
    Ref<T> ref() {
        T* self = dynamic_cast<T*>(this);
        WUMPETS_ASSERT(self != nullptr);
        return Ref<T>(self);
    }

private:
    friend class detail::RuntimeImpl;

    GameObject* gameObject_ = nullptr;
    std::uint8_t phases_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool active_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool destroyed_ = false;
    bool startedRoutines_ = false;
    std::int32_t phaseIndex_[3] = {-1, -1, -1};
};

}  // namespace engine
