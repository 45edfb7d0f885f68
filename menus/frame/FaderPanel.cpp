/*
 * Covers the screen with black and uncovers it through one alpha tween, where 1 is black and 0 is
 * clear, and runs the level's title card. Fade is the shared last step: it restarts that tween and
 * sends the three title tweens back. FadeToBlack makes the image take touches; both ways of
 * uncovering release it a moment after their fade begins.
 */
#include "menus/frame/FaderPanel.h"

#include "menus/frame/RealWait.h"
#include "world/task/Task.h"

namespace menus {

namespace {
template <class Each>
void ForTitleTweens(FaderPanel& fader, Each each) {
    for (auto* tween : {fader.levelNumberTween.get(), fader.levelLineTween.get(), fader.levelNameTween.get()})
        if (tween != nullptr) each(*tween);
}
}  // namespace

void FaderPanel::Awake() {
    if (!tweenAlpha) tweenAlpha = GetComponent<engine::AlphaTween>();
}

void FaderPanel::SetToBlack() {
    SetTweenValue(0.0f);
    // The direct write comes after the tween value, so the image ends opaque black.
    if (auto* image = faderImage.get()) image->color = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
}

void FaderPanel::FadeToBlack(float _duration) {
    SetTouchTarget(true);
    SetTweenValue(0.0f);
    Fade(_duration, true);
}

void FaderPanel::FadeIn(float _duration) {
    if (auto* number = levelNumberText.get()) number->text.clear();
    if (auto* title = levelNameText.get()) title->text.clear();
    SetTweenValue(1.0f);
    Fade(_duration, false);
    // Touches pass again 0.1 seconds in, not at the end of the fade. The lambda checks its
    // reference because the panel may be gone by then.
    world::Task::DeferredCall(0.1f, [self = ref<FaderPanel>()] {
        if (FaderPanel* fader = self.get()) fader->SetTouchTarget(false);
    });
}

void FaderPanel::FadeInLevelStuff(float _duration, const std::string& number, const std::string& levelName) {
    if (auto* text = levelNumberText.get()) text->text = number;
    if (auto* text = levelNameText.get()) text->text = levelName;
    SetTweenValue(1.0f);
    // Stopping the earlier card keeps two of them from driving the same tweens.
    StopCoroutine(titleCard_);
    titleCard_ = StartCoroutine(TitleCard(_duration));
}

// The waits bring in number, line and name at about 0.3, 0.8 and 1.3 seconds and start the fade at
// 3.1; duration covers that fade alone.
engine::Routine FaderPanel::TitleCard(float duration) {
    ForTitleTweens(*this, [](engine::AlphaTween& tween) {
        tween.SetDirection(true);
        tween.ResetToBeginning();
    });
    co_await RealWait(0.3f);
    if (auto* tween = levelNumberTween.get()) tween->PlayForward();
    co_await RealWait(0.5f);
    if (auto* tween = levelLineTween.get()) tween->PlayForward();
    co_await RealWait(0.5f);
    if (auto* tween = levelNameTween.get()) tween->PlayForward();
    co_await RealWait(1.8f);
    ForTitleTweens(*this, [](engine::AlphaTween& tween) { tween.PlayReverse(); });
    Fade(duration, false);
    world::Task::DeferredCall(0.2f, [self = ref<FaderPanel>()] {
        if (FaderPanel* fader = self.get()) fader->SetTouchTarget(false);
    });
}

void FaderPanel::Fade(float duration, bool toBlack) {
    if (auto* fade = tweenAlpha.get()) {
        fade->duration = duration;
        fade->Play(toBlack);
        fade->ResetToBeginning();
    }
    ForTitleTweens(*this, [](engine::AlphaTween& tween) { tween.PlayReverse(); });
}

bool FaderPanel::BlocksTouches() const {
    const auto* image = faderImage.get();
    return image != nullptr && image->raycastTarget;
}

void FaderPanel::SetTouchTarget(bool blocks) {
    if (auto* image = faderImage.get()) image->raycastTarget = blocks;
}

void FaderPanel::SetTweenValue(float value) {
    if (auto* fade = tweenAlpha.get()) fade->SetValue(value);
}

}  // namespace menus
