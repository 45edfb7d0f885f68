#include <iostream>
#include <string>
#include <vector>

#include "app/sim/SimTool.h"
#include "app/sim/ToolLog.h"
#include "puzzle/solver/SolveCommand.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Every command but check and help works on the one level file named after it.
    const simcli::ToolLog log(std::cerr, args.size() > 1 && !args[1].starts_with("--") ? args[1] : "");
    if (!args.empty() && args[0] == "solve") return solver::SolveMain(args, std::cout, std::cerr);
    return simcli::Main(args, std::cout, std::cerr);
}
