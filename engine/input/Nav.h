#pragma once

#include <cstdint>

namespace engine {

// What a key or a controller button means to menus and to the level grid, so the keyboard and a gamepad
// drive the same code. Each action reads both:
//
//   Up Down Left Right  arrow keys, D-pad (the left stick arrives as the D-pad)
//   Next Previous       Tab and Shift+Tab, right and left shoulder
//   Press               Return, keypad Enter, Space, A: press the focused control
//   Choose              Return, keypad Enter, A: the same on the level's grid, where Space speeds up
//   Cancel              Escape, B
//   Undo                Backspace, X
//   Run                 P, Start
//   FastForward         F, Y
//   Step                N, Back
//
// A reader that acts on a press may consume it, so whoever reads later in the frame sees nothing.
enum class NavAction : std::uint8_t {
    Up,
    Down,
    Left,
    Right,
    Next,
    Previous,
    Press,
    Choose,
    Cancel,
    Undo,
    Run,
    FastForward,
    Step,
    Count,
};

class Nav {
public:
    // Went down this frame (and nobody consumed it).
    static bool Down(NavAction action);
    // Held now, by any of its keys or buttons.
    static bool Held(NavAction action);
    // Released this frame.
    static bool Up(NavAction action);
    // This frame's press of the action is used up.
    static void Consume(NavAction action);
    // Any action went down this frame (consumed or not).
    static bool AnyDown();
};

}  // namespace engine
