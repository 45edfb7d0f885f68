#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine::os {

// Starts a program with its arguments, each passed as one argument: never through a shell. Answers whether
// it started. The default spawns argv[0] from PATH and does not wait for it.
using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

// Installs the launcher (tests install one that records instead of starting anything) and returns the
// previous one; an empty launcher restores the default.
Launcher SetLauncher(Launcher launcher);
bool Launch(const std::vector<std::string>& argv);

}  // namespace engine::os
