#include "engine/ui/Focus.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

template <class T>
std::vector<Ref<T>>& Registry() {
    static std::vector<Ref<T>> registry;
    std::erase_if(registry, [](const Ref<T>& r) { return !r; });
    return registry;
}

template <class T>
void Unregister(T* self) {
    std::erase_if(Registry<T>(), [self](const Ref<T>& r) { return !r || r.get() == self; });
}

struct Remembered {
    Ref<GameObject> object;
    bool chosen = false;
};

struct FocusState {
    Ref<GameObject> focused;
    // The player moved the focus there (else it was placed for them, and goes to the screen's own choice
    // as soon as that can take it).
    bool chosen = false;
    // Where the focus was before a panel took it, most recent last: it goes back there when the panel
    // closes.
    std::vector<Remembered> history;
    Ref<FocusScope> topScope;
    bool ring = false;
};

FocusState& State() {
    static FocusState state;
    return state;
}

bool IsUnder(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* at = object; at != nullptr;) {
        if (at == ancestor) return true;
        const Transform* parent = at->transform().parent();
        at = parent != nullptr ? &parent->gameObject() : nullptr;
    }
    return false;
}

// The canvas groups above show the object and let touches reach it.
bool GroupsLetThrough(const GameObject& object) {
    float alpha = 1.0f;
    for (const GameObject* at = &object; at != nullptr;) {
        for (const CanvasGroup* group : at->GetComponents<CanvasGroup>()) {
            if (!group->isActiveAndEnabled()) continue;
            alpha *= group->alpha;
            if (!group->blocksRaycasts) return false;
        }
        const Transform* parent = at->transform().parent();
        at = parent != nullptr ? &parent->gameObject() : nullptr;
    }
    return alpha > 0.0f;
}

struct Candidate {
    GameObject* object = nullptr;
    Rect bounds;
    bool zone = false;
};

// The screen rectangle of a control, through its root canvas.
std::optional<Rect> ControlBounds(const Selectable& control) {
    auto* rect = dynamic_cast<RectTransform*>(&control.gameObject().transform());
    Canvas* root = rect != nullptr ? RootCanvasOf(*rect) : nullptr;
    if (root == nullptr) return std::nullopt;
    return ScreenBounds(*rect, *root);
}

// The screen's touch targets, gathered once per frame (and again after a press changed the screen) for
// the many look-ups of a search: what a touch at a point would land on.
struct TouchTargets {
    std::int64_t frame = -1;
    std::vector<std::pair<Canvas*, std::vector<CanvasElement>>> canvases;
};

TouchTargets& Targets() {
    static TouchTargets targets;
    if (targets.frame != Time::frameCount()) {
        targets.frame = Time::frameCount();
        targets.canvases.clear();
        for (Canvas* canvas : RootCanvases()) {
            std::vector<CanvasElement> elements = CollectElements(*canvas);
            std::erase_if(elements, [](const CanvasElement& e) {
                return !e.graphic->raycastTarget || !e.blocksRaycasts;
            });
            targets.canvases.emplace_back(canvas, std::move(elements));
        }
    }
    return targets;
}

void ForgetTargets() {
    Targets().frame = -1;
}

// The topmost touch target at the point, as the event system finds it.
GameObject* TopAt(Vector2 point) {
    const TouchTargets& targets = Targets();
    for (auto canvas = targets.canvases.rbegin(); canvas != targets.canvases.rend(); ++canvas)
        for (auto element = canvas->second.rbegin(); element != canvas->second.rend(); ++element)
            if (ContainsScreenPoint(*element, *canvas->first, point)) return &element->graphic->gameObject();
    return nullptr;
}

// Nothing but the object itself (or something inside it) catches a touch at the point.
bool OnTopAt(const GameObject& object, Vector2 point) {
    const GameObject* top = TopAt(point);
    return top != nullptr && IsUnder(top, &object);
}

// A control scrolled out of its view still takes the focus (and is scrolled in); its view must be
// reachable instead.
bool Reachable(const Selectable& control, const Rect& bounds) {
    const ScrollRect* scroll = control.GetComponentInParent<ScrollRect>();
    if (scroll != nullptr) {
        RectTransform* view = scroll->viewport
                                  ? scroll->viewport.get()
                                  : dynamic_cast<RectTransform*>(&scroll->gameObject().transform());
        Canvas* root = view != nullptr ? RootCanvasOf(*view) : nullptr;
        if (root != nullptr) {
            const Rect shown = ScreenBounds(*view, *root);
            if (!shown.Contains(bounds.center())) return OnTopAt(scroll->gameObject(), shown.center());
        }
    }
    // Off the screen (a box waiting below its edge to slide in) is out of reach.
    const Rect screen{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return screen.Contains(bounds.center()) && OnTopAt(control.gameObject(), bounds.center());
}

FocusScope* TopScope(bool modal);

// A zone lies under the HUD's controls but not under a panel: the point is covered by an open modal
// scope's element or by something that spans the screen (a fader, a dimming backdrop).
bool Covered(Vector2 point) {
    GameObject* top = TopAt(point);
    if (top == nullptr) return false;
    for (const Ref<FocusScope>& ref : Registry<FocusScope>()) {
        const FocusScope* scope = ref.get();
        if (scope != nullptr && scope->modal && scope->IsOpen() && IsUnder(top, &scope->gameObject()))
            return true;
    }
    auto* rect = dynamic_cast<RectTransform*>(&top->transform());
    Canvas* root = rect != nullptr ? RootCanvasOf(*rect) : nullptr;
    if (root == nullptr) return true;
    const Rect spans = ScreenBounds(*rect, *root);
    return spans.width >= 0.9f * static_cast<float>(Screen::width()) &&
           spans.height >= 0.9f * static_cast<float>(Screen::height());
}

std::optional<Candidate> Evaluate(GameObject* object) {
    if (object == nullptr || !object->activeInHierarchy()) return std::nullopt;
    if (auto* zone = object->GetComponent<FocusZone>(); zone != nullptr && zone->isActiveAndEnabled()) {
        Rect bounds;
        if (!zone->FocusBounds(bounds) || Covered(bounds.center())) return std::nullopt;
        return Candidate{object, bounds, true};
    }
    const auto* control = object->GetComponent<Selectable>();
    if (control == nullptr || !control->isActiveAndEnabled() || !control->IsInteractable() ||
        !GroupsLetThrough(*object))
        return std::nullopt;
    const std::optional<Rect> bounds = ControlBounds(*control);
    if (!bounds || bounds->width <= 0.0f || bounds->height <= 0.0f || !Reachable(*control, *bounds))
        return std::nullopt;
    return Candidate{object, *bounds, false};
}

// The open modal scope on top, or null.
FocusScope* TopScope(bool modal) {
    FocusScope* top = nullptr;
    for (const Ref<FocusScope>& ref : Registry<FocusScope>()) {
        FocusScope* scope = ref.get();
        if (scope == nullptr || scope->modal != modal || !scope->IsOpen()) continue;
        if (top == nullptr || scope->priority >= top->priority) top = scope;
    }
    return top;
}

// Rows top to bottom (a control belongs to the row whose first control's middle band holds its centre),
// each left to right.
void SortReadingOrder(std::vector<Candidate>& controls) {
    std::stable_sort(controls.begin(), controls.end(), [](const Candidate& a, const Candidate& b) {
        return a.bounds.center().y > b.bounds.center().y;
    });
    std::vector<Candidate> sorted;
    for (std::size_t start = 0; start < controls.size();) {
        const Rect& first = controls[start].bounds;
        std::size_t end = start + 1;
        while (end < controls.size() &&
               std::fabs(controls[end].bounds.center().y - first.center().y) <= first.height / 2.0f)
            ++end;
        std::vector<Candidate> row(controls.begin() + static_cast<std::ptrdiff_t>(start),
                                   controls.begin() + static_cast<std::ptrdiff_t>(end));
        std::stable_sort(row.begin(), row.end(), [](const Candidate& a, const Candidate& b) {
            return a.bounds.center().x < b.bounds.center().x;
        });
        sorted.insert(sorted.end(), row.begin(), row.end());
        start = end;
    }
    controls = std::move(sorted);
}

// Every object that can take the focus now, in reading order; inside the top modal scope when it has any.
std::vector<Candidate> Candidates() {
    LayoutCanvases(Screen::width(), Screen::height());
    std::vector<Candidate> zones;
    for (const Ref<FocusZone>& ref : Registry<FocusZone>())
        if (FocusZone* zone = ref.get())
            if (auto candidate = Evaluate(&zone->gameObject())) zones.push_back(*candidate);
    std::vector<Candidate> controls;
    std::vector<const GameObject*> seen;
    for (Canvas* canvas : RootCanvases()) {
        for (const CanvasElement& element : CollectElements(*canvas)) {
            auto* control = element.graphic->gameObject().GetComponentInParent<Selectable>();
            if (control == nullptr) continue;
            GameObject* object = &control->gameObject();
            if (std::find(seen.begin(), seen.end(), object) != seen.end()) continue;
            seen.push_back(object);
            if (auto candidate = Evaluate(object)) controls.push_back(*candidate);
        }
    }
    SortReadingOrder(controls);
    std::vector<Candidate> all = std::move(zones);
    all.insert(all.end(), controls.begin(), controls.end());
    if (const FocusScope* scope = TopScope(true)) {
        std::vector<Candidate> inside;
        for (const Candidate& c : all)
            if (IsUnder(c.object, &scope->gameObject())) inside.push_back(c);
        if (!inside.empty()) return inside;
    }
    return all;
}

// Scrolls the view a control sits in so all of it shows.
void Reveal(GameObject& object) {
    ScrollRect* scroll = object.GetComponentInParent<ScrollRect>();
    auto* rect = dynamic_cast<RectTransform*>(&object.transform());
    if (scroll == nullptr || rect == nullptr || !scroll->content) return;
    RectTransform* view = scroll->viewport ? scroll->viewport.get()
                                           : dynamic_cast<RectTransform*>(&scroll->gameObject().transform());
    Canvas* root = RootCanvasOf(*rect);
    if (view == nullptr || root == nullptr) return;
    const Rect item = ScreenBounds(*rect, *root);
    const Rect shown = ScreenBounds(*view, *root);
    const Rect content = ScreenBounds(*scroll->content, *root);
    Vector2 position = scroll->normalizedPosition();
    const float overflowX = content.width - shown.width;
    const float overflowY = content.height - shown.height;
    if (overflowY > 0.0f) {
        if (item.yMin() < shown.yMin()) position.y -= (shown.yMin() - item.yMin()) / overflowY;
        if (item.yMax() > shown.yMax()) position.y += (item.yMax() - shown.yMax()) / overflowY;
    }
    if (overflowX > 0.0f) {
        if (item.xMin() < shown.xMin()) position.x -= (shown.xMin() - item.xMin()) / overflowX;
        if (item.xMax() > shown.xMax()) position.x += (item.xMax() - shown.xMax()) / overflowX;
    }
    position.x = std::clamp(position.x, 0.0f, 1.0f);
    position.y = std::clamp(position.y, 0.0f, 1.0f);
    scroll->StopMovement();
    scroll->SetNormalizedPosition(position);
}

void PressIfField(GameObject* object);

void MoveFocusTo(GameObject* object, bool chosen = false) {
    FocusState& state = State();
    state.chosen = chosen;
    if (state.focused.get() == object) return;
    // Leaving a text field ends its typing.
    if (EventSystem* events = EventSystem::current())
        if (GameObject* selected = events->currentSelectedGameObject())
            if (selected->GetComponent<InputField>() != nullptr && selected != object)
                events->SetSelectedGameObject(nullptr);
    state.focused = object;
    if (object != nullptr) Reveal(*object);
}

GameObject* InitialOf(const FocusScope* scope) {
    return scope != nullptr && scope->initialFocus ? scope->initialFocus() : nullptr;
}

// The focus for when the present one is gone: where it was before, else the top panel's choice, else
// the first in reading order.
GameObject* Replacement(const std::vector<Candidate>& order, const FocusScope* scope, bool& chosen) {
    chosen = false;
    auto available = [&](const GameObject* object) {
        return std::any_of(order.begin(), order.end(),
                           [&](const Candidate& c) { return c.object == object; });
    };
    FocusState& state = State();
    while (!state.history.empty()) {
        const Remembered earlier = state.history.back();
        state.history.pop_back();
        if (earlier.object && available(earlier.object.get())) {
            chosen = earlier.chosen;
            return earlier.object.get();
        }
    }
    const FocusScope* preferred = scope != nullptr ? scope : TopScope(false);
    if (GameObject* initial = InitialOf(preferred); initial != nullptr && available(initial)) return initial;
    return order.empty() ? nullptr : order.front().object;
}

void Remember(GameObject* object) {
    if (object == nullptr) return;
    FocusState& state = State();
    state.history.push_back({object, state.chosen});
    if (state.history.size() > 8) state.history.erase(state.history.begin());
}

// Keeps the focus on something that can take it, and moves it into a panel that opens.
void Settle() {
    FocusState& state = State();
    FocusScope* scope = TopScope(true);
    GameObject* focused = state.focused.get();
    const FocusScope* was = state.topScope.get();
    const bool scopeChanged = scope != was;
    state.topScope = scope;
    // A panel that closes gives the focus back, even while its controls are still shrinking away.
    const bool inClosed =
        scopeChanged && was != nullptr && focused != nullptr && IsUnder(focused, &was->gameObject());
    const bool outside = scope != nullptr && focused != nullptr && !IsUnder(focused, &scope->gameObject());
    if (!scopeChanged && !outside && Evaluate(focused)) {
        // A focus placed while the panel's (or the screen's) own choice could not take it moves there once
        // it can.
        if (!state.chosen)
            if (GameObject* preferred = InitialOf(scope != nullptr ? scope : TopScope(false));
                preferred != nullptr && preferred != focused && Evaluate(preferred))
                MoveFocusTo(preferred);
        return;
    }
    const std::vector<Candidate> order = Candidates();
    if (scope != nullptr && (scopeChanged || outside)) {
        const bool hasInside = std::any_of(order.begin(), order.end(), [&](const Candidate& c) {
            return IsUnder(c.object, &scope->gameObject());
        });
        if (hasInside) {
            if (focused != nullptr && !IsUnder(focused, &scope->gameObject())) Remember(focused);
            GameObject* initial = InitialOf(scope);
            const bool initialInside =
                initial != nullptr && std::any_of(order.begin(), order.end(),
                                                  [&](const Candidate& c) { return c.object == initial; });
            MoveFocusTo(initialInside ? initial : order.front().object);
            return;
        }
    }
    if (!inClosed && Evaluate(focused)) return;
    bool chosen = false;
    GameObject* replacement = Replacement(order, scope, chosen);
    MoveFocusTo(replacement, chosen);
}

void Step(int by) {
    const std::vector<Candidate> order = Candidates();
    if (order.empty()) return;
    const GameObject* focused = State().focused.get();
    const auto at =
        std::find_if(order.begin(), order.end(), [&](const Candidate& c) { return c.object == focused; });
    const int count = static_cast<int>(order.size());
    const int index = at == order.end() ? (by > 0 ? -1 : 0) : static_cast<int>(at - order.begin());
    GameObject* next = order[static_cast<std::size_t>(((index + by) % count + count) % count)].object;
    MoveFocusTo(next, true);
    PressIfField(next);
}

// The nearest control whose centre lies that way: distance along the move counts once, sideways twice.
void MoveToward(Vector2 direction) {
    const std::vector<Candidate> order = Candidates();
    const auto from = Evaluate(State().focused.get());
    if (!from) {
        if (!order.empty()) MoveFocusTo(order.front().object, true);
        return;
    }
    const Vector2 start = from->bounds.center();
    GameObject* best = nullptr;
    float bestScore = 0.0f;
    for (const Candidate& c : order) {
        if (c.object == from->object || c.zone) continue;
        const Vector2 offset = c.bounds.center() - start;
        const float along = offset.x * direction.x + offset.y * direction.y;
        if (along <= 1.0f) continue;
        const float across = std::fabs(offset.x * direction.y - offset.y * direction.x);
        const float score = along + 2.0f * across;
        if (best == nullptr || score < bestScore) {
            best = c.object;
            bestScore = score;
        }
    }
    if (best != nullptr) {
        MoveFocusTo(best, true);
        PressIfField(best);
    }
}

// A text field that the keys move to starts taking the typing at once.
void PressIfField(GameObject* object) {
    if (object != nullptr && object->GetComponent<InputField>() != nullptr) focus::PressControl(*object);
}

void Cancel() {
    if (FocusScope* scope = TopScope(true)) {
        Nav::Consume(NavAction::Cancel);
        if (scope->onCancel) scope->onCancel();
        return;
    }
    if (const GameObject* focused = State().focused.get())
        if (const auto* zone = focused->GetComponent<FocusZone>(); zone != nullptr && zone->WantsCancel())
            return;
    if (FocusScope* way = TopScope(false); way != nullptr && way->onCancel) {
        Nav::Consume(NavAction::Cancel);
        way->onCancel();
    }
}

bool PointerPressed() {
    for (const Touch& touch : Input::touches())
        if (touch.phase == TouchPhase::Began) return true;
    return Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1);
}
}  // namespace

bool FocusScope::IsOpen() const {
    if (!isActiveAndEnabled()) return false;
    if (isOpen) return isOpen();
    return GroupsLetThrough(gameObject());
}

void FocusScope::OnEnable() {
    Registry<FocusScope>().push_back(ref<FocusScope>());
}

void FocusScope::OnDisable() {
    Unregister(this);
}

bool FocusZone::HasFocus() const {
    // The state as the last key left it: asking must not cost a search every frame of touch play.
    return isActiveAndEnabled() && State().focused.get() == &gameObject();
}

void FocusZone::OnEnable() {
    Registry<FocusZone>().push_back(ref<FocusZone>());
}

void FocusZone::OnDisable() {
    Unregister(this);
}

void KeyShortcut::Update() {
    if (focus::Typing() || !Nav::Down(action)) return;
    // Only what a touch could press: not behind an open panel or a fade.
    if (!Evaluate(&gameObject())) return;
    Nav::Consume(action);
    focus::PressControl(gameObject());
}

namespace focus {

GameObject* Focused() {
    // Not looked after while no key is used: asked, it is what the next key would act on.
    if (!State().ring) Settle();
    return State().focused.get();
}

bool SetFocused(GameObject* object) {
    if (object != nullptr && !Evaluate(object)) return false;
    MoveFocusTo(object, true);
    return true;
}

std::vector<GameObject*> Order() {
    std::vector<GameObject*> objects;
    for (const Candidate& c : Candidates()) objects.push_back(c.object);
    return objects;
}

bool RingShown() {
    return focus_ring::Shown();
}

void PressControl(GameObject& object) {
    if (auto* button = object.GetComponent<Button>()) {
        button->Press();
    } else if (auto* toggle = object.GetComponent<Toggle>()) {
        if (toggle->isActiveAndEnabled() && toggle->IsInteractable()) toggle->SetIsOn(!toggle->isOn());
    } else if (auto* field = object.GetComponent<InputField>()) {
        if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(&object);
        field->ActivateInputField();
    }
}

bool Typing() {
    const EventSystem* events = EventSystem::current();
    const GameObject* selected = events != nullptr ? events->currentSelectedGameObject() : nullptr;
    const auto* field = selected != nullptr ? selected->GetComponent<InputField>() : nullptr;
    return field != nullptr && field->isFocused();
}

void Process() {
    FocusState& state = State();
    if (PointerPressed()) {
        state.ring = false;
        focus_ring::Hide();
    }
    const bool keyed = Nav::AnyDown();
    // Until a key or a button is used the focus is not looked after: touch play costs nothing here. The
    // first press settles it and then acts on it.
    if (!state.ring && !keyed) return;
    if (keyed) state.ring = true;
    // Between presses every third frame keeps up with a panel that opens or a cursor that moves.
    if (!keyed && Time::frameCount() % 3 != 0) return;
    Settle();
    const bool typing = Typing();

    if (Nav::Down(NavAction::Next) || Nav::Down(NavAction::Previous)) {
        Step(Nav::Down(NavAction::Next) ? 1 : -1);
        Nav::Consume(NavAction::Next);
        Nav::Consume(NavAction::Previous);
    }
    GameObject* focused = state.focused.get();
    const bool onZone = focused != nullptr && focused->GetComponent<FocusZone>() != nullptr;
    if (!typing && !onZone) {
        const std::pair<NavAction, Vector2> moves[4] = {{NavAction::Up, {0.0f, 1.0f}},
                                                        {NavAction::Down, {0.0f, -1.0f}},
                                                        {NavAction::Left, {-1.0f, 0.0f}},
                                                        {NavAction::Right, {1.0f, 0.0f}}};
        for (const auto& [action, direction] : moves) {
            if (!Nav::Down(action)) continue;
            Nav::Consume(action);
            MoveToward(direction);
        }
        if (Nav::Down(NavAction::Press)) {
            Nav::Consume(NavAction::Press);
            if (GameObject* target = state.focused.get()) PressControl(*target);
            ForgetTargets();
        }
    }
    if (!typing && Nav::Down(NavAction::Cancel)) {
        Cancel();
        ForgetTargets();
    }

    const auto shown = state.ring ? Evaluate(state.focused.get()) : std::nullopt;
    if (shown) {
        focus_ring::Show(shown->bounds, Input::lastPressWasPad(), Input::padKind());
    } else {
        focus_ring::Hide();
    }
}

void Reset() {
    State() = FocusState{};
    focus_ring::Hide();
}

namespace {
[[maybe_unused]] const bool kForgottenByEachRuntime = AddResetHook(&Reset);
}  // namespace

}  // namespace focus

}  // namespace engine
