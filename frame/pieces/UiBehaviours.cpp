/*
 * Implements small components that mostly work alone on the object they are attached to, finding
 * their image, button or scroll view there and doing nothing when it is absent. Some act once in
 * Start with random or measured values; others enforce a rule in every Update, overwriting what
 * other code set on the same property. Those that wait over several frames run a coroutine or
 * count a timer.
 */
#include "frame/pieces/UiBehaviours.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "frame/pieces/RealWait.h"

namespace menus {

void ImageAnimator::Start() {
    image_ = GetComponent<engine::Image>();
    // If Play was called before Start, isPlaying is already true and the cycle restarts here, now
    // with the image known.
    if (isPlaying) Play();
}

void ImageAnimator::Play() {
    isPlaying = true;
    // Ends the running cycle first; otherwise two would advance the same frame_ and the animation
    // would run too fast.
    StopCoroutine(cycle_);
    frame_ = 0;
    cycle_ = StartCoroutine(Cycle());
}

void ImageAnimator::Stop() {
    isPlaying = false;
    StopCoroutine(cycle_);
}

engine::Routine ImageAnimator::Cycle() {
    while (isPlaying && !sprites.empty()) {
        if (frame_ >= sprites.size()) frame_ = 0;
        if (auto* shown = image_.get()) shown->sprite = sprites[frame_];
        // 10 fps gives 0.1 s per sprite; a zero or negative fps gives 1 s instead of a division by
        // zero.
        const float frameTime = fps > 0.0f ? 1.0f / fps : 1.0f;
        for (RealTimer wait{frameTime}; wait.Running();) co_await engine::WaitNextFrame{};
        frame_ = (frame_ + 1) % sprites.size();
    }
}

void ButtonEnabledDelay::OnClick() {
    ExecuteDelay();
}

void ButtonEnabledDelay::ExecuteDelay() {
    // On an inactive object nothing starts and the button keeps its state.
    if (gameObject().activeInHierarchy()) StartCoroutine(Delay());
}

engine::Routine ButtonEnabledDelay::Delay() {
    if (auto* button = GetComponent<engine::Button>()) button->SetInteractable(false);
    co_await engine::WaitSeconds{clickDelay};
    // The button is looked up again, as it may have gone during the wait.
    if (auto* button = GetComponent<engine::Button>()) button->SetInteractable(true);
}

// Each call restarts the count, so the pause lasts delayToRestart after the latest one.
void AutoScroll::PauseOnDrag() {
    paused_ = true;
    pauseTimer_ = 0.0f;
}

void AutoScroll::ResetScroll() {
    if (auto* scroll = GetComponent<engine::ScrollRect>())
        scroll->SetNormalizedPosition({scroll->normalizedPosition().x, 1.0f});
    PauseOnDrag();
}

void AutoScroll::Update() {
    if (paused_) {
        pauseTimer_ += engine::Time::deltaTime();
        if (pauseTimer_ >= delayToRestart) paused_ = false;
        return;
    }
    auto* scroll = GetComponent<engine::ScrollRect>();
    if (scroll == nullptr) return;
    const engine::Vector2 difference = scroll->velocity() - targetVelocity;
    // The velocity is written only when it is more than about 1e-5 off the target (1e-10 is that
    // distance squared).
    if (difference.x * difference.x + difference.y * difference.y >= 1e-10f)
        scroll->SetVelocity(targetVelocity);
}

void RandomizeTween::Start() {
    if (auto* shaped = tween.get()) {
        shaped->duration = engine::Random::Range(range.x, range.y);
        shaped->delay = engine::Random::Range(0.0f, 1.0f);
    }
}

void RandomScale::Start() {
    const float s = engine::Random::Range(minScale, maxScale);
    transform().SetLocalScale({s, s, 1.0f});
}

void RandomBG::Start() {
    auto* image = GetComponent<engine::Image>();
    if (image == nullptr || bgs.empty()) return;
    // Indexing this way relies on the integer Range leaving out its upper end.
    const std::string& picked =
        bgs[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(bgs.size())))];
    image->sprite = engine::Resources::Load<engine::Sprite>("Backgrounds/" + picked);
}

// Works from height over width. With fourByThreeFix, 1024x768 gives 0.75 and so scale 0.75, while
// 1920x1080 gives 0.5625 and so 0.9. Without it, a scalingAmount of 1.5 and a maxScale of 1 give
// 0.84 for 1920x1080, and 1 for 1024x768, where 1.125 is capped. A width of zero or less cannot be
// divided by and gives maxScale.
float AdjustScaleWithAspectRatio::ScaleFor(int width, int height) const {
    if (width <= 0) return maxScale;
    const float r = static_cast<float>(height) / static_cast<float>(width);
    if (fourByThreeFix) return r >= 0.7f ? 0.75f : 0.9f;
    return engine::Mathf::Min(maxScale, r * scalingAmount);
}

void AdjustScaleWithAspectRatio::Start() {
    Apply();
}

void AdjustScaleWithAspectRatio::Update() {
    if (engine::Screen::width() != width_ || engine::Screen::height() != height_) Apply();
}

// Records the size it scaled for, which is what Update compares against.
void AdjustScaleWithAspectRatio::Apply() {
    width_ = engine::Screen::width();
    height_ = engine::Screen::height();
    const float scale = ScaleFor(width_, height_);
    transform().SetLocalScale({scale, scale, 1.0f});
}

void PreserveAspectRatio::Start() {
    const auto* image = GetComponent<engine::Image>();
    if (image != nullptr && image->sprite && image->sprite->rect.height > 0.0f)
        ratio_ = image->sprite->rect.width / image->sprite->rect.height;
}

void PreserveAspectRatio::Update() {
    auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
    // Without a usable sprite at start the ratio stays 0 and the size is left alone. A 200x100
    // sprite gives 2, so a height of 50 gets a width of 100.
    if (rect == nullptr || ratio_ <= 0.0f) return;
    const engine::Vector2 size = rect->size();
    rect->SetSize({size.y * ratio_, size.y});
}

void DisableWhileInvisible::Update() {
    auto* group = GetComponent<engine::CanvasGroup>();
    if (group == nullptr) return;
    const bool visible = group->alpha >= alphaCutoff;
    // Both flags are rewritten every frame, so values set elsewhere do not last; alpha is the one
    // to change.
    group->interactable = visible;
    group->blocksRaycasts = visible;
}

void ButtonInteractableAffectsRaycastTarget::Update() {
    auto* image = GetComponent<engine::Image>();
    const auto* button = GetComponent<engine::Button>();
    if (image != nullptr && button != nullptr) image->raycastTarget = button->interactable();
}

void SimpleButton::OnPointerDown(engine::PointerEventData&) {
    // Fires on the press itself, without waiting for the release.
    onClick.Invoke();
}

// A held finger sliding onto the button counts too; a hovering mouse does not.
void SimpleButton::OnPointerEnter(engine::PointerEventData& data) {
    if (onDragEnabled && data.pointerId >= 0 && data.pointerPress) onClick.Invoke();
}

void ButtonTextColorer::Start() {}
void ChangeButtonTextColor::Start() {}

// Shared by all instances.
bool EnableLocationServices::enabledOnce = false;
void EnableLocationServices::Enable() {
    enabledOnce = true;
}

}  // namespace menus
