/*
 * Switches the menu between title and level grid by activating one set of objects and deactivating
 * the other, with Show as the single place that changes the state.
 */
#include "menus/screens/TitleScreen.h"

#include "engine/input/Input.h"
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
    // Keys are ignored here while left Shift is held.
    if (engine::Input::GetKey(engine::KeyCode::LeftShift)) return;
    engine::Button* press = nullptr;
    if (!showingGrid_ && (engine::Input::GetKeyDown(engine::KeyCode::Return) ||
                          engine::Input::GetKeyDown(engine::KeyCode::Space)))
        press = playButton.get();
    else if (showingGrid_ && engine::Input::GetKeyDown(engine::KeyCode::Escape))
        press = backButton.get();
    // Pressing the button itself makes a key do whatever a click on it does.
    if (press != nullptr) press->Press();
}

}  // namespace menus
