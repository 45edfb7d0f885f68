#pragma once

#include <string>

#include "puzzle/data/LevelData.h"

namespace touchplay {

// What the player plays with: the touch screen, the keyboard alone or a gamepad alone.
enum class InputKind { Touch, Keys, Pad };

// The object names and timings a script for the level scene relies on.
struct ScriptNames {
    InputKind input = InputKind::Touch;
    std::string playButton = "PlayButton";
    std::string deselectButton = "DeselectButton";
    // Pressed once per how-to slide; empty when the viewer needs no press.
    std::string howToNextButton = "HowToNextButton";
    // Pressed when the hint panel opens at the start; empty when it needs no press.
    std::string hintCloseButton = "HintCloseButton";
    // Real seconds of one step while the programs run (the step interval over the running time scale).
    double stepSeconds = 0.6;
    // A hold long enough to open a menu and let it pop open.
    double holdSeconds = 1.3;
};

struct Conversion {
    bool ok = false;
    std::string script;
    // Why the solution cannot be drawn by touch (the first operation that cannot).
    std::string error;
};

// Turns one line of `wumpets-sim solve` output for the level into a script that draws the same programs
// with taps, drags and holds the way a child would (or with the keys or pad buttons that do the same on
// the grid cursor and the focus), presses Play and expects the level to be won. The
// editing model the input controller uses plans every gesture, so a gesture that would do something else
// (a tap on a cursor neighbour presses its arrow, a hold on a Wumpet opens its likes) is avoided or
// reported.
Conversion SolutionToScript(const level::LevelData& level, const std::string& solutionLine,
                            const ScriptNames& names = {});

}  // namespace touchplay
