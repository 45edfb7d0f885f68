/*
 * Fades a black overlay by playing one alpha tween forward to dark or backward to clear, and
 * switches the overlay image's raycast flag to stop or pass touches. Fade is the shared last step:
 * it restarts the overlay tween in the wanted direction and sends the title tweens back. The title
 * card is a coroutine that reveals its parts in turn and then ends in that same fade to clear.
 * Unblocking touches is left to a deferred call.
 */
#include "frame/pieces/FaderPanel.h"

#include "engine/i18n/LocalizedText.h"
#include "frame/pieces/ReadAloud.h"
#include "frame/pieces/RealWait.h"
#include "frame/task/Task.h"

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
    // The opaque colour is written after the tween value, so the image ends up black whatever the
    // tween did to its alpha.
    SetTweenValue(0.0f);
    if (auto* image = faderImage.get()) image->color = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
}

void FaderPanel::FadeToBlack(float _duration) {
    SetTouchTarget(true);
    SetTweenValue(0.0f);
    Fade(_duration, true);
}

void FaderPanel::FadeIn(float _duration) {
    // Emptied so that a plain fade does not show words left from an earlier title card.
    if (auto* number = levelNumberText.get()) engine::i18n::ShowVerbatim(*number, {});
    if (auto* title = levelNameText.get()) engine::i18n::ShowVerbatim(*title, {});
    SetTweenValue(1.0f);
    Fade(_duration, false);
    // The call can outlive the fader, so it holds a Ref and tests it instead of capturing this.
    world::Task::DeferredCall(0.1f, [self = ref<FaderPanel>()] {
        if (FaderPanel* fader = self.get()) fader->SetTouchTarget(false);
    });
}

void FaderPanel::FadeInLevelStuff(float _duration, const std::string& number, const std::string& levelName) {
    // The strings are captured by value because the label may ask for its words long after the
    // caller's arguments are gone.
    FadeInLevelStuff(
        _duration, [number] { return number; }, [levelName] { return levelName; });
}

void FaderPanel::FadeInLevelStuff(float _duration, std::function<std::string()> number,
                                  std::function<std::string()> levelName) {
    // Read in the language shown now; a later switch of language redraws the card but does not read it again.
    const std::string spoken =
        (number ? number() : std::string()) + ": " + (levelName ? levelName() : std::string());
    // Both functions are moved from here on, so the spoken text has to be built before this point.
    if (auto* text = levelNumberText.get()) engine::i18n::Localize(*text, std::move(number));
    if (auto* text = levelNameText.get()) engine::i18n::Localize(*text, std::move(levelName));
    SetTweenValue(1.0f);
    // A second call while a card still runs replaces it; two running cards would drive the same
    // tweens and each start a fade.
    StopCoroutine(titleCard_);
    titleCard_ = StartCoroutine(TitleCard(_duration));
    ReadAloud::Shown(spoken);
}

engine::Routine FaderPanel::TitleCard(float duration) {
    ForTitleTweens(*this, [](engine::AlphaTween& tween) {
        tween.SetDirection(true);
        tween.ResetToBeginning();
    });
    // Each wait starts when the previous one ends, so lengthening one delays everything after it,
    // the fade included.
    for (RealTimer wait{0.3f}; wait.Running();) co_await engine::WaitNextFrame{};
    if (auto* tween = levelNumberTween.get()) tween->PlayForward();
    for (RealTimer wait{0.5f}; wait.Running();) co_await engine::WaitNextFrame{};
    if (auto* tween = levelLineTween.get()) tween->PlayForward();
    for (RealTimer wait{0.5f}; wait.Running();) co_await engine::WaitNextFrame{};
    if (auto* tween = levelNameTween.get()) tween->PlayForward();
    for (RealTimer wait{1.8f}; wait.Running();) co_await engine::WaitNextFrame{};
    ForTitleTweens(*this, [](engine::AlphaTween& tween) { tween.PlayReverse(); });
    Fade(duration, false);
    world::Task::DeferredCall(0.2f, [self = ref<FaderPanel>()] {
        if (FaderPanel* fader = self.get()) fader->SetTouchTarget(false);
    });
}

void FaderPanel::Fade(float duration, bool toBlack) {
    // From the beginning of the direction: a fade to black always starts clear, a fade in always black.
    if (auto* fade = tweenAlpha.get()) {
        fade->duration = duration;
        // The direction comes before the reset, since it decides which end counts as the
        // beginning.
        fade->SetDirection(toBlack);
        fade->ResetToBeginning();
        fade->Play(toBlack);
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
