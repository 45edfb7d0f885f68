#pragma once

#include <string>
#include <vector>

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

// A script that plays the whole game from the title screen of a fresh install: the play button, the
// first level's button, then every level in order, going on through the win panel's "NextButton" after
// a puzzle level and through the two answers of a dialogue, to "WinScreen" after the last and from its
// menu button back to the title.
std::string PlayEverything(const std::vector<PlannedLevel>& levels);

}  // namespace wholegame
