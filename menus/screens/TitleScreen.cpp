/*
 * Switches the menu between its two faces by turning two lists of objects on and off. Awake,
 * ShowTitle and ShowLevelGrid all go through Show, which also keeps the flag that Update reads to
 * choose which button a key press stands for.
 */
#include "menus/screens/TitleScreen.h"

#include "engine/input/Input.h"
#include "engine/input/Nav.h"
#include "engine/ui/Button.h"

namespace menus {

void TitleScreen::Awake() {
    Show(false);
}

void TitleScreen::ShowLevelGrid() {
    Show(true);
}

void TitleScreen::ShowTitle() {
    Show(false);
}

void TitleScreen::Show(bool grid) {
    showingGrid_ = grid;
    for (const auto& object : titleObjects)
        if (engine::GameObject* shown = object.get()) shown->SetActive(!grid);
    for (const auto& object : gridObjects)
        if (engine::GameObject* shown = object.get()) shown->SetActive(grid);
}

void TitleScreen::Update() {
    if (engine::Input::GetKey(engine::KeyCode::LeftShift)) return;
    // The focus has pressed its control already when there is one; these are for a screen without.
    engine::Button* press = nullptr;
    engine::NavAction used = engine::NavAction::Press;
    if (!showingGrid_ && engine::Nav::Down(engine::NavAction::Press)) {
        press = playButton.get();
    } else if (showingGrid_ && engine::Nav::Down(engine::NavAction::Cancel)) {
        press = backButton.get();
        used = engine::NavAction::Cancel;
    }
    // An empty button reference also ends here, before Consume, so the key press is left for
    // others to read.
    if (press == nullptr) return;
    // Consumed before the button runs, so that whatever the button opens does not find the same
    // key press still waiting.
    engine::Nav::Consume(used);
    press->Press();
}

}  // namespace menus
