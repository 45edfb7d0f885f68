#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/sim/Command.h"

namespace simcli {

// Exit codes of the tool.
constexpr int kExitOk = 0;
constexpr int kExitRefusedInCheck = 1;
constexpr int kExitBadInput = 2;

// Runs one command: JSON lines to `out`, the one-line failure message to `err`; answers the exit code.
// The simulation's own log lines go to the engine's log.
int Execute(const Command& command, std::ostream& out, std::ostream& err);

// Parses the arguments after the program name and runs them.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace simcli
