#pragma once

#include <string>

namespace engine {

// Points the persistent data directory somewhere else (the --data-dir option, tests).
// An empty path restores the default. Stored settings reopen at the new place on their next use.
void SetPersistentDataPath(std::string path);

// The directory that keeps the game's files across runs: the path set above, else
// $XDG_DATA_HOME/wumpets, else ~/.local/share/wumpets. Created when first asked for; a directory that
// cannot be created is logged and the path is still returned.
std::string PersistentDataPath();

}  // namespace engine
