#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// One hit of a UI ray cast.
struct UIRaycastResult {
    Ref<GameObject> gameObject;
    // The canvas's drawing order and the element's place in it: larger is further on top.
    int canvasIndex = 0;
    int elementIndex = 0;
};

// Routes touches and the mouse to the UI: presses go to the topmost touch target under the pointer
// (graphics with raycastTarget, not under a canvas group that lets touches through, inside their
// masks), clicks, drags, scrolls and hover follow, and it keeps the selected element. Add one to a
// scene object; the most recently enabled one is current. It works at the frame's read-input point, so
// game code in Update already sees this frame's UI state, and control callbacks run before Update.
class EventSystem : public Component {
public:
    // Movement in pixels before a press becomes a drag.
    float pixelDragThreshold = 10.0f;

    // The current event system, or null.
    static EventSystem* current();

    // Every UI element under the screen point, topmost first.
    static std::vector<UIRaycastResult> RaycastAll(Vector2 screenPosition);
    // The topmost touch target under the point, or null.
    static GameObject* RaycastTop(Vector2 screenPosition);

    // True when the pointer (the mouse, or any touch while fingers are down) is over a UI element.
    bool IsPointerOverGameObject() const;
    // The same for one touch by finger id; -1 asks about the mouse.
    bool IsPointerOverGameObject(int pointerId) const;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Deselects the old element and selects the new one (null clears the selection).
    void SetSelectedGameObject(GameObject* selected);

    // Reads this frame's input and sends the events. Called from the frame hook; tests may call it.
    void Process();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ProcessTouchBegan(PointerEventData& data);
    void ProcessTouchMoved(PointerEventData& data);
    void ProcessTouchEnded(PointerEventData& data, bool canceled);
    void ProcessHover(PointerEventData& data, GameObject* over);
    void ProcessScroll();

    std::map<int, PointerEventData> pointers_;
    PointerEventData mouse_;
    Ref<GameObject> selected_;
    Runtime::HookId hook_ = 0;
};

// Sends an event to the first object from `start` upward with a component implementing Handler; returns
// that object, or null when none has one.
template <class Handler, class Call>
GameObject* ExecuteHierarchy(GameObject* start, Call&& call);

// The first object from `start` upward with an active and enabled component implementing Handler.
template <class Handler>
GameObject* FindHandler(GameObject* start) {
    for (GameObject* object = start; object != nullptr;) {
        for (Handler* handler : object->GetComponents<Handler>()) {
            auto* component = dynamic_cast<Component*>(handler);
            if (component && component->isActiveAndEnabled()) return object;
        }
        Transform* parent = object->transform().parent();
        object = parent ? &parent->gameObject() : nullptr;
    }
    return nullptr;
}

template <class Handler, class Call>
GameObject* ExecuteHierarchy(GameObject* start, Call&& call) {
    GameObject* target = FindHandler<Handler>(start);
    if (!target) return nullptr;
    for (Handler* handler : target->GetComponents<Handler>()) {
        auto* component = dynamic_cast<Component*>(handler);
        if (component && component->isActiveAndEnabled()) call(*handler);
    }
    return target;
}

}  // namespace engine
