#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace solver {

// "solve LEVEL.json [--max-steps N] [--time-limit S]": prints one JSON line, either
// {"solved":true,"steps":K,"cells":C,"programs":[{"wumpet":[x,y],"ops":[...]}]} or
// {"solved":false,"reason":"..."}. Answers 0 when solved, 1 when not, 2 for bad arguments or a
// refused level file (with one line on err).
int SolveMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace solver
