#pragma once

#include <functional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/ui/AlphaTween.h"
#include "engine/ui/Image.h"
#include "engine/ui/PositionTween.h"
#include "engine/ui/ScaleTween.h"
#include "engine/ui/Text.h"
#include "frame/pieces/FaderPanel.h"

namespace menus {

// The two-turn dialogue of a dialogue level: a "normal" Wumpet asks, the player picks one of two
// answers, a "happy" Wumpet replies, the player answers again, and the game moves on. Presses count only
// while `buttonClickable`; each accepted press clears it until the next turn has been shown.
class AffirmationUI : public engine::Component {
public:
    // Settings.
    engine::Ref<engine::GameObject> wholeShebang;  // the dialogue's visuals; inactive until it starts
    engine::Ref<FaderPanel> fader;
    // Called when the dialogue closes: the level's navigation to the next level, the menu or the end
    // scene (the scene builder binds InputManager::NextButton_AfterAffirmation).
    std::function<void()> afterAffirmation;
    // Opens the dialogue's web page (the builder binds the link opener on this object).
    std::function<void()> openLink;
    engine::Ref<engine::PositionTween> normalWumpetTween;
    engine::Ref<engine::ScaleTween> normalWumpetTalkTween;
    engine::Ref<engine::Text> normalWumpetText;
    engine::Ref<engine::PositionTween> happyWumpetTween;
    engine::Ref<engine::ScaleTween> happyWumpetTalkTween;
    engine::Ref<engine::Text> happyWumpetText;
    engine::Ref<engine::ScaleTween> button1Tween, button2Tween;
    engine::Ref<engine::Text> button1Text, button2Text;
    engine::Ref<engine::PositionTween> chickenboxTween;  // the confirmation box for leaving the game
    engine::Ref<engine::AlphaTween> blockerTween;
    engine::Ref<engine::Image> blockerImage;
    engine::Ref<engine::AudioSource> audio;  // the voices; pitch varied per turn

    // Run-time state.
    std::string normalWumpetButton1Text, normalWumpetButton2Text;
    std::string happyWumpet_response1, happyWumpet_response2;
    std::string happyWumpetButton1Text, happyWumpetButton2Text;
    bool thirdResponseLaunchesWebsite = false;
    std::string currentStep;  // "first", "second", or empty before the dialogue
    bool buttonClickable = true;

    // Starts the dialogue: the first line now, the first turn 0.5 s later.
    void ShowAffirmation(const std::string& firstLine, const std::string& secondLine_1,
                         const std::string& secondLine_2, const std::string& firstButtonLine,
                         const std::string& secondButtonLine, const std::string& thirdButtonLine,
                         const std::string& fourthButtonLine, bool _thirdLaunchWebsite);
    // Bound to response buttons 1 and 2.
    void NormalButtonPress_Response1();
    void NormalButtonPress_Response2();
    // Bound to the confirmation box's dismiss control.
    void ResetButtonPressable();
    // Bound to the confirmation box's accept control: opens the page.
    void LaunchWebsite();

    void Start() override;

private:
    engine::Routine FirstTurn();
    engine::Routine SecondTurn();
    engine::Routine Closing();
    void ShowButtons();
    void VaryVoice();
    float SlideDuration() const;
};

}  // namespace menus
