/*
 * Shows the written and pictured help of a level and passes its words to the read-aloud service.
 * TutorialController forwards to its current panel, which is filled with Set and then revealed
 * with Show, since Show works from the text and picture already in place. HowToPlayUI walks
 * through slides with a single index; stepping past the last one closes it and returns control to
 * the GameManager. What is read comes from the text or sprite on display, so content has to be set
 * before it is announced.
 */
#include "level/play/Hints.h"

#include <algorithm>

#include "engine/i18n/LocalizedText.h"
#include "engine/i18n/Translation.h"
#include "frame/pieces/ReadAloud.h"
#include "level/play/GameManager.h"
#include "level/play/PictureCaptions.h"

namespace level {

void TutorialPanel::Awake() {
    Anim();
}

// Looked up on first use and kept, so panel calls work even before Awake. Null when the object has
// no animator; callers check for that.
engine::Animator* TutorialPanel::Anim() {
    if (!animator) animator = GetComponent<engine::Animator>();
    return animator.get();
}

void TutorialPanel::SetImages(std::shared_ptr<engine::Sprite> image, std::shared_ptr<engine::Sprite> image2) {
    // Noted now because the loop moves the sprites out of both parameters.
    const bool first = image != nullptr;
    const bool second = image2 != nullptr;
    for (auto [shown, sprite] :
         {std::pair{extraImage.get(), &image}, std::pair{extraImage2.get(), &image2}}) {
        if (shown == nullptr) continue;
        // The caption is updated before the move on the next line leaves the pointer empty.
        if (auto* caption = shown->GetComponent<PictureCaption>()) caption->ShowFor(sprite->get());
        shown->sprite = std::move(*sprite);
    }
    if (imageContainer1) imageContainer1->SetActive(first);
    if (imageContainer2) imageContainer2->SetActive(second);
}

// Fills the panel without revealing it. A null picture clears the old one and hides its container.
void TutorialPanel::Set(const std::string& text, std::shared_ptr<engine::Sprite> image,
                        std::shared_ptr<engine::Sprite> image2) {
    if (uiText) engine::i18n::Localize(*uiText, text);
    SetImages(std::move(image), std::move(image2));
}

void TutorialPanel::Show() {
    // A panel without a first picture skips the tween.
    if (extraImage && extraImage->sprite && imageTween) imageTween->PlayForward();
    if (engine::Animator* anim = Anim()) anim->CrossFade("TutorialShow", 0.1f);
    menus::ReadAloud::Shown(SpokenText());
}

// Leaves the pictures alone and does not start their tween.
void TutorialPanel::Show(const std::string& text) {
    if (uiText) engine::i18n::Localize(*uiText, text);
    if (engine::Animator* anim = Anim()) anim->CrossFade("TutorialShow", 0.1f);
    menus::ReadAloud::Shown(SpokenText());
}

// Reads the text element and not the string passed in, so it must come after Localize.
std::string TutorialPanel::SpokenText() const {
    return uiText ? uiText->text : std::string();
}

void TutorialPanel::Show(const std::string& text, std::shared_ptr<engine::Sprite> image,
                         std::shared_ptr<engine::Sprite> image2) {
    Show(text);
    // Without a first picture the earlier pictures stay, and image2 is not used.
    if (!image) return;
    SetImages(std::move(image), std::move(image2));
    if (imageTween) imageTween->PlayForward();
}

void TutorialPanel::Hide() {
    // Done before the animator check, so the picture goes back even on a panel that has no
    // animator.
    if (imageTween) imageTween->PlayReverse();
    engine::Animator* anim = Anim();
    if (anim == nullptr) return;
    // Leaving the hover state blends faster, 0.04 against 0.1.
    anim->CrossFade("TutorialHide", anim->IsInState("TutorialHover") ? 0.04f : 0.1f);
}

void TutorialController::SetTutorialObject(const std::string& tutText, std::shared_ptr<engine::Sprite> tutImg,
                                           std::shared_ptr<engine::Sprite> tutImg2) {
    if (currentTutorialPanel) currentTutorialPanel->Set(tutText, std::move(tutImg), std::move(tutImg2));
}

void TutorialController::ShowTutorialObject() {
    // Set even when there is no panel. HintStages counts stops and offers its button only once
    // this is true.
    shownOnce = true;
    if (currentTutorialPanel) currentTutorialPanel->Show();
}

void TutorialController::HideCurrentTutorialObject() {
    if (currentTutorialPanel) currentTutorialPanel->Hide();
}

void HowToPlayUI::Start() {
    currentSlide = 0;
    for (const engine::Ref<engine::ScaleTween>& slide : howToSlides) {
        if (!slide) continue;
        // Disabled and rewound so that a slide waits for its PlayForward.
        slide->SetEnabled(false);
        slide->ResetToBeginning();
    }
}

// While on, the blocker's image catches the clicks that would otherwise reach what lies behind the
// slides.
void HowToPlayUI::SetBlocking(bool blocking) {
    if (!blockerTween) return;
    if (auto* image = blockerTween->GetComponent<engine::Image>()) image->raycastTarget = blocking;
}

void HowToPlayUI::PlayState(const char* state) {
    if (animator) animator->Play(state);
}

void HowToPlayUI::Show(const std::vector<std::shared_ptr<engine::Sprite>>& panels) {
    // At most three pictures are replaced, and no more than there are slides: five pictures for
    // four slides change the first three.
    for (std::size_t i = 0; i < panels.size() && i < howToSlides.size() && i < 3; ++i) {
        if (!howToSlides[i]) continue;
        if (auto* image = howToSlides[i]->GetComponentInChildren<engine::Image>(true)) {
            image->sprite = panels[i];
            if (auto* caption = image->GetComponent<PictureCaption>()) caption->ShowFor(panels[i].get());
        }
    }
    // Last, because it announces the caption of the sprite set above.
    Show();
}

void HowToPlayUI::Show() {
    PlayState("Show");
    SetBlocking(true);
    if (currentSlide >= 0 && currentSlide < static_cast<int32_t>(howToSlides.size()) &&
        howToSlides[currentSlide])
        howToSlides[currentSlide]->PlayForward();
    menus::ReadAloud::Shown(CurrentCaption());
}

// With three slides the index goes 0, 1, 2; the third press makes it 3, which closes the slides.
void HowToPlayUI::NextButton() {
    ++currentSlide;
    if (currentSlide < static_cast<int32_t>(howToSlides.size())) {
        if (howToSlides[currentSlide]) howToSlides[currentSlide]->PlayForward();
        menus::ReadAloud::Shown(CurrentCaption());
        return;
    }
    SetBlocking(false);
    PlayState("Hide");
    menus::ReadAloud::Quiet();
    // Called after the blocker, the animation and the voice have been dealt with, so the manager
    // takes over with the slides already closing.
    if (gameManager) gameManager->ReturnFromHowTo();
}

void HowToPlayUI::Close() {
    const auto slides = static_cast<int32_t>(howToSlides.size());
    // Already past the last slide means already closed; returning here keeps the manager from
    // being told twice.
    if (currentSlide >= slides) return;
    // Jumps to the last slide so that NextButton takes its closing path: with three slides, 2
    // becomes 3.
    currentSlide = std::max(0, slides - 1);
    NextButton();
}

// The caption is found by the sprite's name and then translated. Empty when the index is out of
// range or the slide has no picture.
std::string HowToPlayUI::CurrentCaption() const {
    if (currentSlide < 0 || currentSlide >= static_cast<int32_t>(howToSlides.size())) return {};
    const engine::ScaleTween* slide = howToSlides[currentSlide].get();
    const engine::Image* image = slide ? slide->GetComponentInChildren<engine::Image>(true) : nullptr;
    return image && image->sprite ? engine::i18n::Tr(CaptionOf(image->sprite->name)) : std::string();
}

}  // namespace level
