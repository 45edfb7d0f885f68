/*
 * Shows, places and hides small menus that follow a point in the world. Each Show stores the
 * position and sets the shared showing flag, and from then on LateUpdate converts that position to
 * canvas coordinates every frame until Hide clears the flag. Opening and closing are played by
 * scale tweens, and two of the menus also switch on a blocker image while they are up. The likes
 * menu additionally copies a Wumpet's state into its toggles and writes changes back.
 */
#include "editing/menus/HoldMenus.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleTween.h"
#include "engine/ui/Toggle.h"
#include "world/view/Wumpet.h"

namespace editing {
namespace {

// Counted in screen pixels: it is added before the conversion to canvas coordinates, so canvas
// scaling does not change the distance on screen.
constexpr float kRaisePixels = 20.0f;

void Relayout(const engine::Ref<engine::RectTransform>& grid) {
    if (!grid) return;
    if (auto* layout = grid->GetComponent<engine::GridLayoutGroup>()) layout->SetLayout();
}

void PlayTween(const engine::Ref<engine::ScaleTween>& tween, bool forward) {
    if (tween) tween->Play(forward);
}

void SetBlocking(const engine::Ref<engine::Image>& blocker, bool blocks) {
    if (blocker) blocker->raycastTarget = blocks;
}

}  // namespace

// LateUpdate returns at once while the menu is hidden, so the immediate move happens only if
// showing is already true.
void FloatingMenu::Track(engine::Vector3 worldPosition) {
    worldPos = worldPosition;
    LateUpdate();
}

void FloatingMenu::LateUpdate() {
    if (!showing) return;
    engine::Camera* camera = engine::Camera::main();
    auto* self = dynamic_cast<engine::RectTransform*>(&transform());
    if (camera == nullptr || self == nullptr) return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(worldPos);
    engine::RectTransform* parent = self->parentRect();
    engine::Canvas* root = engine::RootCanvasOf(transform());
    if (parent == nullptr || root == nullptr) return;
    engine::Vector2 local;
    if (!engine::ScreenToLocal(*parent, *root, {screen.x, screen.y + kRaisePixels}, local)) return;
    // Anchored at the parent's bottom-left corner, so the anchored position is the offset from there.
    self->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    // Subtracting the rectangle's corner turns a local point into an offset from that corner. With
    // a corner at (-400, -300), the local point (100, 50) becomes (500, 350).
    const engine::Rect area = parent->rect();
    self->SetAnchoredPosition({local.x - area.x, local.y - area.y});
}

void AdvancedProgrammingUI::Show(engine::Vector3 _worldPosition, bool _allowDrop, bool _allowSplit,
                                 bool _remove) {
    Track(_worldPosition);
    const engine::Ref<engine::RectTransform> buttons[3] = {dropNodeButton, splitNodeButton, removeNodeButton};
    const bool offered[3] = {_allowDrop, _allowSplit, _remove};
    // All three buttons are parked first, so none offered last time remains in the grid. The
    // offered ones then return in array order: with split and remove allowed, the grid reads
    // split, remove, cancel.
    if (buttonStorage)
        for (const auto& button : buttons)
            if (button) button->SetParent(buttonStorage.get(), false);
    Relayout(buttonStorage);
    if (buttonGrid)
        for (int i = 0; i < 3; ++i)
            if (buttons[i] && offered[i]) buttons[i]->SetParent(buttonGrid.get(), false);
    if (cancelButton && buttonGrid) {
        cancelButton->SetParent(buttonGrid.get(), false);
        cancelButton->SetAsLastSibling();
    }
    for (const auto& button : buttons)
        if (button) button->SetLocalScale(engine::Vector3::one);
    Relayout(buttonGrid);
    PlayTween(showTween, true);
    showing = true;
    // Track ran before showing was set, so a menu that was hidden has not moved yet. This call
    // places it in the same frame.
    LateUpdate();
}

void AdvancedProgrammingUI::Hide() {
    // Keeps the closing tween from being played again on a menu that is already hidden.
    if (!showing) return;
    PlayTween(showTween, false);
    showing = false;
}

void WumpetLikeUI::Show(engine::Vector3 _worldPosition, bool _allowRock, bool _allowLost, bool _allowFire,
                        Wumpet* _selectedWumpet) {
    selectedWumpet = _selectedWumpet;
    const engine::Ref<engine::Toggle> toggles[3] = {rockToggle, lostToggle, fireToggle};
    const bool allowed[3] = {_allowRock, _allowLost, _allowFire};
    for (int i = 0; i < 3; ++i)
        if (toggles[i]) toggles[i]->gameObject().SetActive(allowed[i]);
    const auto* link = _selectedWumpet != nullptr ? _selectedWumpet->GetLogicalLink() : nullptr;
    if (link != nullptr) {
        // Toggles that were just deactivated are loaded too, because Toggle_Interact reads all
        // three back. A stale value in a hidden one would overwrite that like.
        const auto& state = link->Status();
        // Without notifying: showing the likes is no change of them.
        if (rockToggle) rockToggle->SetIsOnWithoutNotify(state.LikesRocks);
        if (lostToggle) lostToggle->SetIsOnWithoutNotify(state.LikesTheLost);
        if (fireToggle) fireToggle->SetIsOnWithoutNotify(state.LikesFire);
        // The likes of an unhappy Wumpet can be seen but not changed.
        for (const auto& toggle : toggles)
            if (toggle) toggle->SetInteractable(state.IsHappy);
    }
    for (const auto* tween : {&showTween, &rockTween, &lostTween, &fireTween}) PlayTween(*tween, true);
    // Must be set before Track, or the menu would not be placed until the next LateUpdate.
    showing = true;
    SetBlocking(blockerPanel, true);
    Track(_worldPosition);
}

void WumpetLikeUI::Toggle_Interact() {
    Wumpet* wumpet = selectedWumpet.get();
    auto* link = wumpet != nullptr ? wumpet->GetLogicalLink() : nullptr;
    if (link == nullptr) return;
    // Works on a copy of the state, so fields without a toggle go back unchanged, and the Wumpet
    // keeps its cell. A toggle that is not set leaves its like as it was.
    auto state = link->Status();
    if (rockToggle) state.LikesRocks = rockToggle->isOn();
    if (lostToggle) state.LikesTheLost = lostToggle->isOn();
    if (fireToggle) state.LikesFire = fireToggle->isOn();
    link->SetState(link->X(), link->Y(), state);
}

void WumpetLikeUI::Hide() {
    // Once the Wumpet is released, a late Toggle_Interact finds no link and writes nothing.
    selectedWumpet.reset();
    for (const auto* tween : {&showTween, &rockTween, &lostTween, &fireTween}) PlayTween(*tween, false);
    showing = false;
    SetBlocking(blockerPanel, false);
}

void WumpetTrashUI::Show(engine::Vector3 _worldPosition, Wumpet* _selectedWumpet) {
    selectedWumpet = _selectedWumpet;
    PlayTween(showTween, true);
    showing = true;
    SetBlocking(blockerPanel, true);
    Track(_worldPosition);
}

void WumpetTrashUI::Hide() {
    selectedWumpet.reset();
    PlayTween(showTween, false);
    showing = false;
    SetBlocking(blockerPanel, false);
}

void HoldTimerUI::Show(engine::Vector3 _worldPos) {
    // Repeated calls while the ring is up only move it; the opening tween is not restarted.
    if (!showing) PlayTween(scaleTween, true);
    showing = true;
    Track(_worldPos);
}

void HoldTimerUI::SetFill(float value) {
    // The fill is written before the range check, so a ring closing at 1 shrinks while full. A
    // value such as 0.4 leaves it open.
    if (timerImage) timerImage->fillAmount = value;
    if (value >= 1.0f || value <= 0.0f) Hide();
}

void HoldTimerUI::Hide() {
    if (!showing) return;
    PlayTween(scaleTween, false);
    showing = false;
}

}  // namespace editing
