#include <iostream>
#include <string>
#include <vector>

#include "app/sim/SimTool.h"
#include "app/solver/SolveCommand.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "solve") return solver::SolveMain(args, std::cout, std::cerr);
    return simcli::Main(args, std::cout, std::cerr);
}
