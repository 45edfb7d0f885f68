/*
 * Runs the win screen: Show makes the background take touches, gathers the buttons of the skills
 * used and starts two timed steps, first the sign, then the buttons one at a time. usedButtons
 * carries the choice from Show to ShowSkillButtons, so it is filled before the deferred call is
 * set up.
 */
#include "menus/frame/WinPanel.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScaleTween.h"
#include "level/data/GlobalData.h"
#include "world/task/Task.h"

namespace menus {

void WinPanel::PlayFanfare() {
    if (auto* fanfare = GetComponent<engine::AudioSource>()) fanfare->Play();
}

void WinPanel::Show(bool _problem, bool _attention, bool _logic, bool _algor, bool _solution) {
    if (auto* background = GetComponent<engine::Image>()) background->raycastTarget = true;
    // With nextMap at "None" there is no map to go on to, so the button cannot be pressed.
    if (auto* next = nextButton.get()) next->SetInteractable(level::GlobalData::nextMap != "None");

    usedButtons.clear();
    const std::pair<bool, engine::Ref<engine::GameObject>> skills[] = {{_problem, problemSolvingButton},
                                                                       {_attention, attentionButton},
                                                                       {_logic, logicButton},
                                                                       {_algor, algorithmButton},
                                                                       {_solution, solutionButton}};
    for (const auto& [used, button] : skills)
        if (used && button) usedButtons.push_back(button);

    StartCoroutine(ShowSign());
    // The extra second gives the sign time to play before the buttons come.
    world::Task::DeferredCall(woodShowDelay + 1.0f, [self = ref<WinPanel>()] {
        if (WinPanel* panel = self.get()) panel->StartCoroutine(panel->ShowSkillButtons());
    });
}

engine::Routine WinPanel::ShowSign() {
    co_await engine::WaitSeconds{woodShowDelay};
    if (auto* sign = animator.get()) sign->Play("Show");
}

engine::Routine WinPanel::ShowSkillButtons() {
    auto layout = [this] {
        if (auto* grid = buttonGrid.get()) grid->SetLayout();
    };
    // Loops over a copy, because another Show could refill usedButtons during the waits. Each
    // button takes about 0.3 seconds, so five take 1.5.
    for (const auto& button : std::vector(usedButtons)) {
        engine::GameObject* shown = button.get();
        if (shown == nullptr) continue;
        if (auto* grid = buttonGrid.get()) {
            shown->transform().SetParent(&grid->transform(), false);
            shown->transform().SetAsLastSibling();
        }
        const engine::Ref<engine::ScaleTween> pop = shown->GetComponent<engine::ScaleTween>();
        // Rewound before the button is activated, so it does not flash at full size before it
        // pops.
        if (auto* hidden = pop.get()) {
            hidden->SetDirection(true);
            hidden->ResetToBeginning();
        }
        shown->SetActive(true);
        layout();
        co_await engine::WaitSeconds{0.1f};
        if (auto* popping = pop.get()) popping->PlayForward();
        co_await engine::WaitSeconds{0.2f};
    }
    layout();
    co_await engine::WaitEndOfFrame{};
    layout();
}

}  // namespace menus
