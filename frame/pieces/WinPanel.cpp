/*
 * Runs the win panel: Show settles which skill buttons belong to this win, has the matching words
 * read aloud, and starts two timed sequences, first the sign and then the buttons. The button
 * sequence places each one in the grid, or centred below it when the last row is not full, and
 * pops it in before going on to the next. The fanfare is separate and has to be started by its own
 * call.
 */
#include "frame/pieces/WinPanel.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleTween.h"
#include "frame/pieces/ReadAloud.h"
#include "frame/task/Task.h"
#include "puzzle/data/GlobalData.h"

namespace menus {

void WinPanel::PlayFanfare() {
    if (auto* fanfare = GetComponent<engine::AudioSource>()) fanfare->Play();
}

void WinPanel::Show(bool _problem, bool _attention, bool _logic, bool _algor, bool _solution) {
    // Makes the background catch touches, so they stop at the panel instead of reaching what lies
    // behind it.
    if (auto* background = GetComponent<engine::Image>()) background->raycastTarget = true;
    // Reads nextMap at this moment, so it must already hold the next level, or "None" after the
    // last, before Show is called.
    if (auto* next = nextButton.get()) next->SetInteractable(level::GlobalData::nextMap != "None");

    // Drops the buttons of an earlier win.
    usedButtons.clear();
    const std::pair<bool, engine::Ref<engine::GameObject>> skills[] = {{_problem, problemSolvingButton},
                                                                       {_attention, attentionButton},
                                                                       {_logic, logicButton},
                                                                       {_algor, algorithmButton},
                                                                       {_solution, solutionButton}};
    for (const auto& [used, button] : skills)
        if (used && button) usedButtons.push_back(button);
    ReadAloud::Shown(SpokenWords(_problem, _attention, _logic, _algor, _solution));

    StartCoroutine(ShowSign());
    // With the default delay the buttons begin after 1.25 s. The panel is reached through a ref
    // because it may be gone by then.
    world::Task::DeferredCall(woodShowDelay + 1.0f, [self = ref<WinPanel>()] {
        if (WinPanel* panel = self.get()) panel->StartCoroutine(panel->ShowSkillButtons());
    });
}

std::string WinPanel::SpokenWords(bool _problem, bool _attention, bool _logic, bool _algor, bool _solution) {
    // The words on the sign and on the skill buttons, in the order they appear.
    std::string words = "Well done!";
    // Keep this order the same as in Show, so the words match the buttons. Attention and logic
    // alone give "Well done! Attention to detail. Logic."
    const std::pair<bool, const char*> skills[] = {{_problem, "Problem solving."},
                                                   {_attention, "Attention to detail."},
                                                   {_logic, "Logic."},
                                                   {_algor, "Algorithms."},
                                                   {_solution, "Building solutions."}};
    for (const auto& [used, name] : skills)
        if (used) words += std::string(" ") + name;
    return words;
}

engine::Routine WinPanel::ShowSign() {
    co_await engine::WaitSeconds{woodShowDelay};
    if (auto* sign = animator.get()) sign->Play("Show");
}

namespace {

// Puts a button of the grid's last, unfilled row beside the grid (the grid would start that row at its
// left edge), at the row's place with the row's buttons centred: `slot` of `inRow` buttons. Assumes the
// grid is pinned at a point of its parent and fills its rows from the top.
void PlaceInCentredRow(engine::GridLayoutGroup& grid, engine::RectTransform& button, int row, int slot,
                       int inRow) {
    auto* area = dynamic_cast<engine::RectTransform*>(&grid.transform());
    if (area == nullptr) return;
    // Outside the grid its layout no longer moves the button.
    button.SetParent(area->parent(), false);
    // With the grid's own anchors, the button's anchored position counts from the same origin as
    // the grid's.
    button.SetAnchors(area->anchorMin(), area->anchorMax());
    button.SetPivot({0.5f, 0.5f});
    button.SetSizeDelta(grid.cellSize);
    const engine::Vector2 at = area->anchoredPosition();
    const engine::Vector2 size = area->size();
    // Moves from the grid's pivot to its centre: a pivot x of 0 and a width of 300 add 150.
    // Unequal side padding shifts the centre by half the difference.
    const float middle =
        at.x + size.x * (0.5f - area->pivot().x) + (grid.padding.left - grid.padding.right) / 2;
    const float top = at.y + size.y * (1.0f - area->pivot().y) - grid.padding.top;
    const float across = grid.cellSize.x + grid.spacing.x;
    // With cells 100 wide and spacing 10, two buttons stand at -55 and +55 from the middle, and a
    // single one stands exactly on it.
    button.SetAnchoredPosition(
        {middle + (static_cast<float>(slot) - static_cast<float>(inRow - 1) / 2.0f) * across,
         top - static_cast<float>(row) * (grid.cellSize.y + grid.spacing.y) - grid.cellSize.y / 2.0f});
}

}  // namespace

engine::Routine WinPanel::ShowSkillButtons() {
    auto layout = [this] {
        if (auto* grid = buttonGrid.get()) grid->SetLayout();
    };
    // Works on a copy, since another Show could refill usedButtons while this routine waits.
    const std::vector<engine::Ref<engine::GameObject>> shownButtons(usedButtons);
    const int count = static_cast<int>(shownButtons.size());
    // With a fixed number of columns, an unfilled last row below full ones stands centred.
    int columns = count;
    if (auto* grid = buttonGrid.get();
        grid != nullptr && grid->constraint == engine::GridLayoutGroup::Constraint::FixedColumnCount)
        columns = std::max(grid->constraintCount, 1);
    // Five buttons in three columns make one full row and two left over, so buttons 3 and 4 take
    // slots 0 and 1 of row 1. Two buttons in three columns have no full row above them and stay in
    // the grid.
    const int fullRows = count / columns;
    const int inLastRow = count - fullRows * columns;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* shown = shownButtons[static_cast<std::size_t>(i)].get();
        if (shown == nullptr) continue;
        if (auto* grid = buttonGrid.get()) {
            auto* rect = dynamic_cast<engine::RectTransform*>(&shown->transform());
            if (fullRows > 0 && i >= fullRows * columns && rect != nullptr) {
                PlaceInCentredRow(*grid, *rect, fullRows, i - fullRows * columns, inLastRow);
            } else {
                // Moving each button to the end makes the grid's order the display order, and
                // brings back one that an earlier win placed beside the grid.
                shown->transform().SetParent(&grid->transform(), false);
                shown->transform().SetAsLastSibling();
            }
        }
        const engine::Ref<engine::ScaleTween> pop = shown->GetComponent<engine::ScaleTween>();
        // Rewinds the tween before the button is activated, so it does not flash at full size
        // before popping in.
        if (auto* hidden = pop.get()) {
            hidden->SetDirection(true);
            hidden->ResetToBeginning();
        }
        shown->SetActive(true);
        // Lays the grid out again now that it has one more active button.
        layout();
        co_await engine::WaitSeconds{0.1f};
        // The tween is fetched through its ref again, as the button may have gone during the wait.
        // Each button takes 0.3 s in all, so three need 0.9 s.
        if (auto* popping = pop.get()) popping->PlayForward();
        co_await engine::WaitSeconds{0.2f};
    }
    layout();
    co_await engine::WaitEndOfFrame{};
    layout();
}

}  // namespace menus
