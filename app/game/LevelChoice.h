#pragma once

#include <string>

namespace app::game {

// Chooses the level named `mapName` for the level scene as the level chooser would: the play order goes
// into GlobalData.levelNames, the levels are numbered as the menu shows them, the choice and the next
// level are set. False (nothing changed) when no level of the game has that name.
bool ChooseLevel(const std::string& mapName);

}  // namespace app::game
