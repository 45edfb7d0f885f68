#pragma once

#include <string>

namespace app::game {

// Chooses the level named `name` (its mapName or its file's name) for the level scene as the level chooser
// would: the play order goes into GlobalData.levelNames, the levels are numbered as the menu shows them,
// the choice and the next level are set. A level file the play order leaves out is played too, as if it
// came last. False (nothing changed) when no level file has that name.
bool ChooseLevel(const std::string& name);

}  // namespace app::game
