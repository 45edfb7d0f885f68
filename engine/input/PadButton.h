#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The buttons of a game controller by where they sit, as SDL's game-controller layer names them: A is
// the bottom face button, B the right one, X the left one, Y the top one, whatever the pad prints on them.
enum class PadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count,
};

// What a controller is, as far as its labels go; Unknown draws neutral shapes.
enum class PadKind : std::uint8_t { Unknown, Xbox, PlayStation, Nintendo };

// The button a script names, SDL's lower-case names: "a", "b", "x", "y", "back", "start",
// "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright". Count for an unknown name.
PadButton PadButtonFromName(std::string_view name);
// The name PadButtonFromName reads back; empty for Count.
std::string PadButtonName(PadButton button);

}  // namespace engine
