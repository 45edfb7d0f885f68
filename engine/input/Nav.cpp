/*
 * Answers menu actions from keyboard and controller state through one static table: a query looks
 * up the action's binding, then asks Input about its keys and buttons with the test that fits
 * (down, held or up). A press can be marked used for the rest of the frame; the marks sit in one
 * static record that clears itself when the frame number changes, so nobody has to reset it. Only
 * Down honours the marks.
 */
#include "engine/input/Nav.h"

#include <array>
#include <initializer_list>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
struct Binding {
    std::initializer_list<KeyCode> keys;
    std::initializer_list<PadButton> pads;
    // Tab counts for Next only without Shift, and for Previous only with it.
    int shift = 0;  // 0 any, 1 without, 2 with
};

const Binding& BindingOf(NavAction action) {
    // Rows follow the order of NavAction, whose value is the index, so a new action needs its row
    // at the same position.
    static const std::array<Binding, static_cast<std::size_t>(NavAction::Count)> bindings{{
        {{KeyCode::UpArrow}, {PadButton::DpadUp}},
        {{KeyCode::DownArrow}, {PadButton::DpadDown}},
        {{KeyCode::LeftArrow}, {PadButton::DpadLeft}},
        {{KeyCode::RightArrow}, {PadButton::DpadRight}},
        {{KeyCode::Tab}, {PadButton::RightShoulder}, 1},
        {{KeyCode::Tab}, {PadButton::LeftShoulder}, 2},
        {{KeyCode::Return, KeyCode::KeypadEnter, KeyCode::Space}, {PadButton::A}},
        {{KeyCode::Return, KeyCode::KeypadEnter}, {PadButton::A}},
        {{KeyCode::Escape}, {PadButton::B}},
        {{KeyCode::Backspace}, {PadButton::X}},
        {{KeyCode::P}, {PadButton::Start}},
        {{KeyCode::F}, {PadButton::Y}},
        {{KeyCode::N}, {PadButton::Back}},
    }};
    return bindings[static_cast<std::size_t>(action)];
}

bool ShiftHeld() {
    return Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
}

template <class KeyTest, class PadTest>
bool Any(NavAction action, KeyTest keyTest, PadTest padTest) {
    const Binding& binding = BindingOf(action);
    // With shift 1 this compares false with ShiftHeld(), so Tab passes only while no Shift is
    // down; with 2 it needs one. The controller buttons below skip the test.
    const bool shiftOk = binding.shift == 0 || (binding.shift == 2) == ShiftHeld();
    if (shiftOk)
        for (KeyCode key : binding.keys)
            if (keyTest(key)) return true;
    for (PadButton button : binding.pads)
        if (padTest(button)) return true;
    return false;
}

struct Consumed {
    std::int64_t frame = -1;
    std::array<bool, static_cast<std::size_t>(NavAction::Count)> used{};
};

Consumed& ThisFrame() {
    static Consumed consumed;
    if (consumed.frame != Time::frameCount()) {
        consumed.frame = Time::frameCount();
        consumed.used.fill(false);
    }
    return consumed;
}

bool RawDown(NavAction action) {
    return Any(action, Input::GetKeyDown, Input::GetPadButtonDown);
}
}  // namespace

bool Nav::Down(NavAction action) {
    // Count has no slot in used and no row in the table, so it is turned away before either is
    // indexed.
    if (action >= NavAction::Count) return false;
    return !ThisFrame().used[static_cast<std::size_t>(action)] && RawDown(action);
}

bool Nav::Held(NavAction action) {
    return action < NavAction::Count && Any(action, Input::GetKey, Input::GetPadButton);
}

bool Nav::Up(NavAction action) {
    return action < NavAction::Count && Any(action, Input::GetKeyUp, Input::GetPadButtonUp);
}

void Nav::Consume(NavAction action) {
    if (action >= NavAction::Count) return;
    Consumed& consumed = ThisFrame();
    consumed.used[static_cast<std::size_t>(action)] = true;
    // Return and A mean both: one press does one thing.
    if (action == NavAction::Press) consumed.used[static_cast<std::size_t>(NavAction::Choose)] = true;
    // This spends Space for the frame too, though Choose itself does not read it.
    if (action == NavAction::Choose) consumed.used[static_cast<std::size_t>(NavAction::Press)] = true;
}

bool Nav::AnyDown() {
    for (std::size_t i = 0; i < static_cast<std::size_t>(NavAction::Count); ++i)
        if (RawDown(static_cast<NavAction>(i))) return true;
    return false;
}

}  // namespace engine
