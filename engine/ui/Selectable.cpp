/*
 * Derives a control's visual state from its interactable flag, hover count, press and selection,
 * and tints a graphic to match. The pointer and selection callbacks change those inputs and then
 * call RefreshState, which records the state in shown_ and sets up a fade that Update carries
 * forward. The state is recomputed by currentSelectionState on every query, and shown_ serves only
 * to let Update notice a change that no callback reported.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // The selection is cleared only when this object holds it, so disabling one control leaves
    // another's selection alone.
    if (!value) {
        if (EventSystem* system = EventSystem::current();
            system && system->currentSelectedGameObject() == &gameObject())
            system->SetSelectedGameObject(nullptr);
    }
    RefreshState(true);
}

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    // The walk starts at the object itself. A group that ignores its parents stops it only after
    // the other groups on the same object have been checked, so a blocking group there counts
    // whatever the component order.
    for (Transform* t = &transform(); t != nullptr; t = t->parent()) {
        bool ignoreParents = false;
        for (CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!group->isActiveAndEnabled()) continue;
            if (!group->interactable) return false;
            ignoreParents = ignoreParents || group->ignoreParentGroups;
        }
        if (ignoreParents) break;
    }
    return true;
}

// The order of the tests is the priority. A press dragged off the control stops showing as
// Pressed, and shows again if the pointer returns before release.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && hoverCount_ > 0) return SelectionState::Pressed;
    if (hoverCount_ > 0) return SelectionState::Highlighted;
    if (selected_) return SelectionState::Selected;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (EventSystem* system = EventSystem::current()) system->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // A count instead of a flag: with two pointers inside, one leaving takes it from 2 to 1 and
    // the highlight stays.
    ++hoverCount_;
    RefreshState(true);
}

void Selectable::OnPointerExit(PointerEventData&) {
    // OnDisable zeroes the count, so a late exit must not take it to -1, or the next enter would
    // only reach 0.
    if (hoverCount_ > 0) --hoverCount_;
    RefreshState(true);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    Select();
    RefreshState(true);
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Interactability is not checked here, so a control disabled during a press still lets go of
    // it.
    pointerDown_ = false;
    RefreshState(true);
}

void Selectable::OnSelect() {
    selected_ = true;
    RefreshState(true);
}

void Selectable::OnDeselect() {
    selected_ = false;
    RefreshState(true);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    RefreshState(false);
}

void Selectable::OnDisable() {
    hoverCount_ = 0;
    pointerDown_ = false;
    selected_ = false;
    if (Graphic* graphic = targetGraphic.get(); graphic && transition == Transition::ColorTint)
        graphic->stateTint = Color(1.0f, 1.0f, 1.0f, 1.0f);
}

Color Selectable::TintFor(SelectionState state) const {
    switch (state) {
        case SelectionState::Highlighted:
            return colors.highlightedColor * colors.colorMultiplier;
        case SelectionState::Pressed:
            return colors.pressedColor * colors.colorMultiplier;
        case SelectionState::Selected:
            return colors.selectedColor * colors.colorMultiplier;
        case SelectionState::Disabled:
            return colors.disabledColor * colors.colorMultiplier;
        case SelectionState::Normal:
            break;
    }
    return colors.normalColor * colors.colorMultiplier;
}

void Selectable::RefreshState(bool fade) {
    shown_ = currentSelectionState();
    Graphic* graphic = targetGraphic.get();
    if (!graphic || transition != Transition::ColorTint) return;
    // Starting from the tint now on the graphic lets a fade interrupted halfway turn toward the
    // new colour without a jump.
    fadeFrom_ = graphic->stateTint;
    fadeTo_ = TintFor(shown_);
    fadeElapsed_ = 0.0f;
    fadeLength_ = fade && isActiveAndEnabled() ? colors.fadeDuration : 0.0f;
    if (fadeLength_ <= 0.0f) graphic->stateTint = fadeTo_;
}

void Selectable::Update() {
    // Canvas groups above can change interactability without telling anyone.
    if (currentSelectionState() != shown_) RefreshState(true);
    Graphic* graphic = targetGraphic.get();
    if (!graphic || transition != Transition::ColorTint || fadeLength_ <= 0.0f) return;
    fadeElapsed_ += Time::unscaledDeltaTime();
    graphic->stateTint = Color::Lerp(fadeFrom_, fadeTo_, fadeElapsed_ / fadeLength_);
    // A zero length marks the fade as finished, so later updates return early and leave stateTint
    // alone.
    if (fadeElapsed_ >= fadeLength_) fadeLength_ = 0.0f;
}

}  // namespace engine
