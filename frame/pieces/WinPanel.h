#pragma once

#include <string>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"

namespace menus {

// The panel shown after a puzzle level is won: a fanfare, a wooden sign that animates in, and one button
// per skill the level exercises, popping in one after another. The panel's object carries its background
// image (made a touch target when shown) and the audio source whose clip is the fanfare.
class WinPanel : public engine::Component {
public:
    // Settings.
    engine::Ref<engine::Animator> animator;  // its state "Show" brings the sign in
    float woodShowDelay = 0.25f;             // before the sign; the skill buttons follow 1.0 s after it
    engine::Ref<engine::Button> nextButton;  // interactable only when there is a next level
    engine::Ref<engine::GameObject> problemSolvingButton, attentionButton, logicButton, algorithmButton,
        solutionButton;  // each carries a ScaleTween that pops it in
    engine::Ref<engine::GridLayoutGroup> buttonGrid;

    // The skill buttons of the current win, in display order.
    std::vector<engine::Ref<engine::GameObject>> usedButtons;

    // Plays the panel's audio source once.
    void PlayFanfare();
    // Shows the panel with the skill buttons whose flags are true (problem solving, attention to detail,
    // logic, algorithms, building solutions).
    void Show(bool _problem, bool _attention, bool _logic, bool _algor, bool _solution);
    // What the panel says aloud for a win with these skills.
    static std::string SpokenWords(bool _problem, bool _attention, bool _logic, bool _algor, bool _solution);

private:
    engine::Routine ShowSign();
    engine::Routine ShowSkillButtons();
};

}  // namespace menus
