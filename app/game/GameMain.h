#pragma once

#include <string>
#include <vector>

namespace app::game {

// The whole game run: parses the arguments (without the program name), sets up the runtime and backend,
// loads the first scene and runs the main loop. Returns the process exit status.
int RunGame(const std::vector<std::string>& arguments);

}  // namespace app::game
