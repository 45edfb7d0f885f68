/*
 * Turns each frame's touches, mouse position and wheel into pointer events on UI objects. A frame
 * hook registered in Awake runs Process, which lays out the canvases, advances each touch through
 * began, moved and ended, then handles mouse hover, scrolling and focus. `pointers_` holds one
 * PointerEventData per tracked finger, and what a touch pressed or may drag is chosen when it
 * begins and remembered there until it ends. Targets come from RaycastAll, which reads the drawing
 * order backwards so that the topmost graphic is hit first. Among several enabled systems, only
 * the one current() answers does the processing.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/Focus.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// The enabled systems, in the order they were enabled: OnEnable appends and OnDisable removes.
std::vector<Ref<EventSystem>>& Systems() {
    static std::vector<Ref<EventSystem>> systems;
    return systems;
}

// The object itself first, then its ancestors up to the root; empty for null.
std::vector<GameObject*> Chain(GameObject* object) {
    std::vector<GameObject*> chain;
    while (object != nullptr) {
        chain.push_back(object);
        Transform* parent = object->transform().parent();
        object = parent ? &parent->gameObject() : nullptr;
    }
    return chain;
}

// Calls the handlers on this one object, not on its parents. The interfaces know nothing of being
// enabled, so each handler is cast to its Component to skip disabled ones.
template <class Handler, class Call>
void ExecuteOn(GameObject* object, Call&& call) {
    if (!object) return;
    for (Handler* handler : object->GetComponents<Handler>()) {
        auto* component = dynamic_cast<Component*>(handler);
        if (component && component->isActiveAndEnabled()) call(*handler);
    }
}

}  // namespace

EventSystem* EventSystem::current() {
    auto& systems = Systems();
    std::erase_if(systems, [](const Ref<EventSystem>& ref) { return !ref; });
    // Searched from the back: the system enabled last wins, and the one before it takes over when
    // that is disabled.
    for (auto it = systems.rbegin(); it != systems.rend(); ++it) {
        EventSystem* system = it->get();
        if (system != nullptr && system->isActiveAndEnabled()) return system;
    }
    return nullptr;
}

std::vector<UIRaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
    std::vector<UIRaycastResult> hits;
    const std::vector<Canvas*> canvases = RootCanvases();
    // Both loops run from last drawn to first, so hits.front() is the topmost, which RaycastTop
    // relies on. An object with several graphics can appear more than once.
    for (int ci = static_cast<int>(canvases.size()) - 1; ci >= 0; --ci) {
        Canvas& canvas = *canvases[static_cast<std::size_t>(ci)];
        const std::vector<CanvasElement> elements = CollectElements(canvas);
        for (int ei = static_cast<int>(elements.size()) - 1; ei >= 0; --ei) {
            const CanvasElement& element = elements[static_cast<std::size_t>(ei)];
            if (!element.graphic->raycastTarget || !element.blocksRaycasts) continue;
            if (!ContainsScreenPoint(element, canvas, screenPosition)) continue;
            hits.push_back(UIRaycastResult{Ref<GameObject>(&element.graphic->gameObject()), ci, ei});
        }
    }
    return hits;
}

GameObject* EventSystem::RaycastTop(Vector2 screenPosition) {
    const std::vector<UIRaycastResult> hits = RaycastAll(screenPosition);
    return hits.empty() ? nullptr : hits.front().gameObject.get();
}

// With touches down the mouse position is ignored, and one touch over the UI is enough.
bool EventSystem::IsPointerOverGameObject() const {
    const std::vector<Touch>& touches = Input::touches();
    if (touches.empty()) return RaycastTop(Vector2(Input::mousePosition())) != nullptr;
    return std::any_of(touches.begin(), touches.end(),
                       [](const Touch& t) { return RaycastTop(t.position) != nullptr; });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // Negative ids stand for the mouse, matching the -1 that Process gives `mouse_`. An id with no
    // current touch answers false.
    if (pointerId < 0) return RaycastTop(Vector2(Input::mousePosition())) != nullptr;
    for (const Touch& t : Input::touches()) {
        if (t.fingerId == pointerId) return RaycastTop(t.position) != nullptr;
    }
    return false;
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    GameObject* old = selected_.get();
    if (old == selected) return;
    // Stored before the handlers run, so a handler that selects something else is not overwritten
    // afterwards. If A's OnDeselect picks C while B is being selected, C stays and B gets no
    // OnSelect.
    selected_ = Ref<GameObject>(selected);
    ExecuteOn<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // A deselect handler may already have chosen another element.
    if (selected_.get() == selected)
        ExecuteOn<ISelectHandler>(selected, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Awake() {
    // The hook holds a Ref and not `this`, so a call after the object is gone finds null. It stays
    // registered while the system is disabled, hence the enabled check inside.
    Ref<EventSystem> self = ref<EventSystem>();
    // Never removed from inside a hook (the runtime calls hooks by id): only from OnDestroy.
    hook_ = Runtime::Current().AddFrameHook(FrameHook::ReadInput, [self] {
        EventSystem* system = self.get();
        if (system && system->isActiveAndEnabled() && system == current()) system->Process();
    });
}

void EventSystem::OnEnable() {
    Systems().push_back(ref<EventSystem>());
}

void EventSystem::OnDisable() {
    EventSystem* self = this;
    std::erase_if(Systems(), [self](const Ref<EventSystem>& r) { return !r || r.get() == self; });
    // No events from here: this may run while the scene is being torn down around the pressed objects.
    pointers_.clear();
    // Hover and press state is dropped without exit or up events. A finger still down when the
    // system is enabled again is ignored until it begins anew, because Process skips unknown ids.
    mouse_ = PointerEventData{};
}

void EventSystem::OnDestroy() {
    // The runtime may already be gone at shutdown, so it is looked up with TryCurrent. A hook_ of
    // 0 means none is registered.
    if (Runtime* runtime = Runtime::TryCurrent(); runtime && hook_ != 0) runtime->RemoveFrameHook(hook_);
    hook_ = 0;
}

void EventSystem::Process() {
    // Comes first so that every raycast below uses this frame's canvas sizes.
    LayoutCanvases(Screen::width(), Screen::height());
    const std::vector<Touch> touches = Input::touches();
    // A right-button drag on the desktop is the simulated two-finger pan: it is the camera's, not the UI's.
    const bool panning = Input::GetMouseButton(1) && !Input::GetMouseButton(0);
    // Ids handled in this frame; a tracked pointer that is not among them has lost its touch.
    std::vector<int> seen;
    for (const Touch& touch : touches) {
        auto found = pointers_.find(touch.fingerId);
        if (touch.phase == TouchPhase::Began) {
            // The touch is never entered in `pointers_`, so its later phases are skipped as well,
            // even if the panning stops first.
            if (panning) continue;
            // The id began again without an end: the old press is cancelled first, so its object
            // still gets its up event.
            if (found != pointers_.end()) ProcessTouchEnded(found->second, true);
            PointerEventData data;
            data.pointerId = touch.fingerId;
            data.position = touch.position;
            found = pointers_.insert_or_assign(touch.fingerId, data).first;
            seen.push_back(touch.fingerId);
            ProcessTouchBegan(found->second);
            continue;
        }
        if (found == pointers_.end()) continue;
        seen.push_back(touch.fingerId);
        PointerEventData& data = found->second;
        // Taken before the position is overwritten, otherwise it would be zero in each frame.
        data.delta = touch.position - data.position;
        data.position = touch.position;
        // The last frame of a touch sends no OnDrag; handlers find the final position in the data
        // of the up and end-drag events.
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            ProcessTouchEnded(data, touch.phase == TouchPhase::Canceled);
            pointers_.erase(found);
        } else {
            ProcessTouchMoved(data);
        }
    }
    // Touches that vanished without an end (a reset of the input) end as cancelled.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (std::find(seen.begin(), seen.end(), it->first) == seen.end()) {
            ProcessTouchEnded(it->second, true);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
    mouse_.pointerId = -1;
    const Vector2 mouse(Input::mousePosition());
    mouse_.delta = mouse - mouse_.position;
    mouse_.position = mouse;
    // While touches exist they do their own hovering, so the mouse gets no target and leaves what
    // it was over.
    ProcessHover(mouse_, touches.empty() ? RaycastTop(mouse) : nullptr);
    ProcessScroll();
    // Keys and controller buttons after the touches: a control a touch pressed this frame has reacted.
    focus::Process();
}

void EventSystem::ProcessTouchBegan(PointerEventData& data) {
    GameObject* over = RaycastTop(data.position);
    // Enter events come before the down event, so a control is hovered by the time it is pressed.
    ProcessHover(data, over);
    data.pressPosition = data.position;
    data.delta = Vector2::zero;
    data.eligibleForClick = true;
    data.dragging = false;
    // Pressing anything that cannot be selected clears the selection; a selectable selects itself.
    if (FindHandler<ISelectHandler>(over) != selected_.get()) SetSelectedGameObject(nullptr);
    GameObject* press =
        ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Nothing took the down event, so an element that handles only clicks is remembered instead
    // and can still be clicked.
    if (!press) press = FindHandler<IPointerClickHandler>(over);
    data.pointerPress = Ref<GameObject>(press);
    // The drag target is fixed here for the whole touch: moving over another element later does
    // not change it.
    GameObject* drag = FindHandler<IDragHandler>(over);
    data.pointerDrag = Ref<GameObject>(drag);
    ExecuteOn<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::ProcessTouchMoved(PointerEventData& data) {
    ProcessHover(data, RaycastTop(data.position));
    GameObject* drag = data.pointerDrag.get();
    if (!drag) return;
    // Measured from where the press began, not per frame, so slow drags start too: with a
    // threshold of 10, steps of 4 pixels in one direction start the drag on the third (12).
    if (!data.dragging && (data.position - data.pressPosition).magnitude() >= pixelDragThreshold) {
        // Runs before `dragging` is set, so OnBeginDrag still sees it false. The first OnDrag can
        // follow in the same frame.
        ExecuteOn<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
        // The drag takes the pointer from a different pressed object: it is released without a click.
        if (GameObject* press = data.pointerPress.get(); press && press != drag) {
            ExecuteOn<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.eligibleForClick = false;
            data.pointerPress.reset();
        }
    }
    // A finger held still sends no drag events.
    if (data.dragging && data.delta.sqrMagnitude() > 0.0f)
        ExecuteOn<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

// Events go out in a fixed order: up, click, end of drag, then hover exit. A cancelled touch has
// no target under it and cannot click, but up and end of drag are still sent so that controls can
// let go.
void EventSystem::ProcessTouchEnded(PointerEventData& data, bool canceled) {
    GameObject* over = canceled ? nullptr : RaycastTop(data.position);
    if (GameObject* press = data.pointerPress.get()) {
        ExecuteOn<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // Releasing elsewhere gives the pressed object its up event but no click.
        if (!canceled && data.eligibleForClick && FindHandler<IPointerClickHandler>(over) == press)
            ExecuteOn<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (GameObject* drag = data.pointerDrag.get(); drag && data.dragging)
        ExecuteOn<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    // Cleared after the handlers above have read them and before the exit events below, which
    // therefore see no press and no drag.
    data.pointerPress.reset();
    data.pointerDrag.reset();
    data.dragging = false;
    data.eligibleForClick = false;
    ProcessHover(data, nullptr);
}

void EventSystem::ProcessHover(PointerEventData& data, GameObject* over) {
    GameObject* old = data.pointerEnter.get();
    if (old == over) return;
    // Moving from C in A/B/C to D in A/D sends exit to C and B and enter to D, while A gets
    // neither. Both chains start at the innermost object, and once one object is shared all its
    // ancestors are too, so each loop can stop there.
    const std::vector<GameObject*> oldChain = Chain(old);
    const std::vector<GameObject*> newChain = Chain(over);
    data.pointerEnter = Ref<GameObject>(over);
    // Objects that hold both the old and the new target stay entered.
    for (GameObject* object : oldChain) {
        if (std::find(newChain.begin(), newChain.end(), object) != newChain.end()) break;
        ExecuteOn<IPointerExitHandler>(object, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    for (GameObject* object : newChain) {
        if (std::find(oldChain.begin(), oldChain.end(), object) != oldChain.end()) break;
        ExecuteOn<IPointerEnterHandler>(object, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

void EventSystem::ProcessScroll() {
    const Vector2 wheel = Input::mouseScrollDelta();
    if (wheel.sqrMagnitude() <= 0.0f) return;
    // A copy, so the wheel movement does not linger in `mouse_` for later hover events.
    PointerEventData data = mouse_;
    data.scrollDelta = wheel;
    ExecuteHierarchy<IScrollHandler>(RaycastTop(data.position), [&](IScrollHandler& h) { h.OnScroll(data); });
}

}  // namespace engine
