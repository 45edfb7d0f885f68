/*
 * Shows and hides panels and covers by playing a tween forward or backward. The loading, error and
 * darkening covers also switch their touch blocking in the same call, without waiting for the
 * tween to finish. Parts are held as refs that may be empty, and an empty one is skipped, so a
 * cover without a tween still blocks touches.
 */
#include "platform/widgets/Panels.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Corvane::Zentrio {

namespace {
void Block(const engine::Ref<engine::CanvasGroup>& group, bool on) {
    if (engine::CanvasGroup* g = group.get()) g->blocksRaycasts = on;
}
void Play(const engine::Ref<support::TweenAlpha_ZT>& tween, bool forward) {
    if (support::TweenAlpha_ZT* t = tween.get()) t->Play(forward);
}
}  // namespace

void SimplePanel::SetTween() {
    if (!showTween) showTween = GetComponent<support::UITweener_ZT>();
}

void SimplePanel::Show() {
    // Looked up here as well as in Start, so a panel shown before its Start has run still finds
    // its tweener.
    SetTween();
    showing = true;
    if (showTween) showTween->Play(true);
}

void SimplePanel::Hide() {
    SetTween();
    showing = false;
    if (showTween) showTween->Play(false);
}

void SimplePanel::Toggle() {
    SetTween();
    showing = !showing;
    if (showTween) showTween->Toggle();
}

void LoadingPanel::Awake() {
    if (!showTween) showTween = GetComponent<support::TweenAlpha_ZT>();
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
}

void LoadingPanel::Show() {
    Block(canvasGroup, true);
    Play(showTween, true);
}

void LoadingPanel::Hide() {
    // Touches are let through as soon as hiding begins, even while the cover is still fading.
    Block(canvasGroup, false);
    Play(showTween, false);
}

// Called from Start, Show and Hide, so an error can be shown before Start has run. A ref that is
// already set is kept.
void ErrorPanel::LookUp() {
    if (!showTween) showTween = GetComponent<support::TweenAlpha_ZT>();
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
}

void ErrorPanel::Start() {
    LookUp();
}

void ErrorPanel::Show(const std::string& errorMessage) {
    LookUp();
    if (engine::Text* label = errorLabel.get()) label->text = errorMessage;
    Block(canvasGroup, true);
    Play(showTween, true);
}

void ErrorPanel::Hide() {
    LookUp();
    Block(canvasGroup, false);
    Play(showTween, false);
}

void OverlayFadeController::Darken() {
    Play(fadeTween, true);
    if (engine::CanvasGroup* group = canvasGroup.get()) {
        group->blocksRaycasts = true;
        group->interactable = true;
    }
    // The image is switched along with the group, because it is the image that has to receive the
    // taps while the layer is dark.
    if (engine::Image* image = darkImage.get()) image->raycastTarget = true;
}

void OverlayFadeController::Undarken() {
    Play(fadeTween, false);
    if (engine::CanvasGroup* group = canvasGroup.get()) {
        group->blocksRaycasts = false;
        group->interactable = false;
    }
    if (engine::Image* image = darkImage.get()) image->raycastTarget = false;
}

void AlphaSetsInteractable::Start() {
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
}

void AlphaSetsInteractable::Update() {
    if (engine::CanvasGroup* group = canvasGroup.get()) {
        // Any alpha above zero counts: a group at 0.01 in the middle of a fade takes touches, and
        // at 0 it does not. Both flags are written on every update, so values set elsewhere do not
        // last.
        const bool visible = group->alpha > 0.0f;
        group->blocksRaycasts = visible;
        group->interactable = visible;
    }
}

void ZT_Darkener::Darken() {
    Play(tween, true);
}
void ZT_Darkener::UnDarken() {
    Play(tween, false);
}

}  // namespace Corvane::Zentrio
