#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/editing/SolutionScript.h"

namespace level {
class LevelData;
}

namespace wholegame {

// One level of the play order with the script that wins it once its scene has started (for a puzzle
// level, the solver's solution drawn by touch; empty for a dialogue level, which is answered).
struct PlannedLevel {
    const level::LevelData* level = nullptr;
    std::string winScript;
};

struct Game {
    std::vector<std::unique_ptr<level::LevelData>> levels;
    std::vector<PlannedLevel> planned;
};

// The levels of the folder in play order (its "LevelOrder.txt"), each puzzle level with its win from the
// solver's solution drawn with that input. Failures to load, solve or convert are test failures.
Game PlanTheGame(const std::string& levelsDir, touchplay::InputKind input = touchplay::InputKind::Touch);

// A script that plays the whole game from the title screen of a fresh install: the play button, the
// first level's button, then every level in order, going on through the win panel's "NextButton" after
// a puzzle level and through the two answers of a dialogue, to "WinScreen" after the last and from its
// menu button back to the title. With keys or a pad every control is reached by the focus alone.
std::string PlayEverything(const std::vector<PlannedLevel>& levels,
                           touchplay::InputKind input = touchplay::InputKind::Touch);

}  // namespace wholegame
