/*
 * Plays a scripted dialogue in two turns as a chain of coroutines driven by button presses.
 * ShowAffirmation stores the lines and starts the first turn; an answer there picks the reply and
 * starts the second, and an answer there closes the dialogue or opens the confirmation box. The
 * same two buttons serve both turns, so currentStep decides what a press means and buttonClickable
 * whether it counts.
 */
#include "frame/pieces/AffirmationUI.h"

#include "engine/core/Random.h"
#include "engine/i18n/LocalizedText.h"

namespace menus {

namespace {
void Forward(engine::Tween* tween) {
    // Tweens left unset in the scene are skipped, here and in Reverse.
    if (tween != nullptr) tween->PlayForward();
}
void Reverse(engine::Tween* tween) {
    if (tween != nullptr) tween->PlayReverse();
}
// The level's English words, shown in the player's language.
void SetCaption(const engine::Ref<engine::Text>& label, const std::string& caption) {
    if (auto* text = label.get()) engine::i18n::Localize(*text, caption);
}
bool HasCaption(const engine::Ref<engine::Text>& label) {
    const auto* text = label.get();
    return text != nullptr && !text->text.empty();
}
}  // namespace

void AffirmationUI::Start() {
    for (engine::Tween* tween :
         {static_cast<engine::Tween*>(normalWumpetTween.get()),
          static_cast<engine::Tween*>(normalWumpetTalkTween.get()),
          static_cast<engine::Tween*>(happyWumpetTween.get()),
          static_cast<engine::Tween*>(happyWumpetTalkTween.get()),
          static_cast<engine::Tween*>(button1Tween.get()), static_cast<engine::Tween*>(button2Tween.get())})
        if (tween != nullptr) tween->ResetToBeginning();
}

void AffirmationUI::ShowAffirmation(const std::string& firstLine, const std::string& secondLine_1,
                                    const std::string& secondLine_2, const std::string& firstButtonLine,
                                    const std::string& secondButtonLine, const std::string& thirdButtonLine,
                                    const std::string& fourthButtonLine, bool _thirdLaunchWebsite) {
    SetCaption(normalWumpetText, firstLine);
    // The remaining lines wait in fields, because the button labels are shared by both turns and
    // the reply depends on the first answer.
    happyWumpet_response1 = secondLine_1;
    happyWumpet_response2 = secondLine_2;
    normalWumpetButton1Text = firstButtonLine;
    normalWumpetButton2Text = secondButtonLine;
    happyWumpetButton1Text = thirdButtonLine;
    happyWumpetButton2Text = fourthButtonLine;
    thirdResponseLaunchesWebsite = _thirdLaunchWebsite;
    StartCoroutine(FirstTurn());
}

engine::Routine AffirmationUI::FirstTurn() {
    co_await engine::WaitSeconds{0.5f};
    if (auto* visuals = wholeShebang.get()) visuals->SetActive(true);
    if (auto* screen = fader.get()) screen->FadeIn(0.5f);
    currentStep = "first";
    SetCaption(button1Text, normalWumpetButton1Text);
    SetCaption(button2Text, normalWumpetButton2Text);
    Forward(normalWumpetTween.get());
    VaryVoice();
    // The talk tween starts only once the slide has had its time.
    co_await engine::WaitSeconds{SlideDuration()};
    Forward(normalWumpetTalkTween.get());
    co_await engine::WaitSeconds{0.25f};
    ShowButtons();
}

engine::Routine AffirmationUI::SecondTurn() {
    currentStep = "second";
    Reverse(button1Tween.get());
    Reverse(button2Tween.get());
    Reverse(normalWumpetTalkTween.get());
    Reverse(normalWumpetTween.get());
    // The labels change only after this wait, so the buttons keep their old words while they go
    // away. Presses are refused meanwhile, as buttonClickable stays false until ShowButtons.
    co_await engine::WaitSeconds{SlideDuration()};
    SetCaption(button1Text, happyWumpetButton1Text);
    SetCaption(button2Text, happyWumpetButton2Text);
    Forward(happyWumpetTween.get());
    VaryVoice();
    // The normal Wumpet's slide time serves for both Wumpets.
    co_await engine::WaitSeconds{SlideDuration()};
    Forward(happyWumpetTalkTween.get());
    co_await engine::WaitSeconds{0.25f};
    ShowButtons();
}

engine::Routine AffirmationUI::Closing() {
    Reverse(button1Tween.get());
    Reverse(button2Tween.get());
    Reverse(happyWumpetTalkTween.get());
    Reverse(happyWumpetTween.get());
    // Called right after the tweens are set going back, without waiting for them to finish.
    if (afterAffirmation) afterAffirmation();
    // The co_await also makes this function a coroutine, which its return type needs.
    co_await engine::WaitNextFrame{};
}

void AffirmationUI::NormalButtonPress_Response1() {
    if (!buttonClickable) return;
    // Cleared before anything starts, so a quick second press cannot launch the same turn twice.
    buttonClickable = false;
    if (currentStep == "first") {
        SetCaption(happyWumpetText, happyWumpet_response1);
        StartCoroutine(SecondTurn());
    } else if (!thirdResponseLaunchesWebsite) {
        StartCoroutine(Closing());
    } else {
        // The dialogue stays in its second step behind the box, with presses refused until
        // ResetButtonPressable or LaunchWebsite allows them again.
        Forward(chickenboxTween.get());
        Forward(blockerTween.get());
        if (auto* blocker = blockerImage.get()) blocker->raycastTarget = true;
    }
}

void AffirmationUI::NormalButtonPress_Response2() {
    if (!buttonClickable) return;
    buttonClickable = false;
    if (currentStep == "first") {
        SetCaption(happyWumpetText, happyWumpet_response2);
        StartCoroutine(SecondTurn());
    } else {
        // The second answer closes the dialogue whatever thirdResponseLaunchesWebsite says.
        StartCoroutine(Closing());
    }
}

void AffirmationUI::ResetButtonPressable() {
    buttonClickable = true;
}

void AffirmationUI::LaunchWebsite() {
    // An unset callback is skipped, yet the buttons become pressable again either way.
    if (openLink) openLink();
    buttonClickable = true;
}

void AffirmationUI::ShowButtons() {
    // A button with an empty caption is not brought in, so a turn can offer a single answer.
    if (HasCaption(button1Text)) Forward(button1Tween.get());
    if (HasCaption(button2Text)) Forward(button2Tween.get());
    buttonClickable = true;
}

void AffirmationUI::VaryVoice() {
    if (auto* voice = audio.get()) voice->pitch = engine::Random::Range(0.95f, 1.05f);
}

float AffirmationUI::SlideDuration() const {
    // Without the tween the duration is 0, so the turns go on without a slide pause.
    const auto* slide = normalWumpetTween.get();
    return slide != nullptr ? slide->duration : 0.0f;
}

}  // namespace menus
