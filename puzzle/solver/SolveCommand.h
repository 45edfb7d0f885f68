#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace solver {

// "solve LEVEL.json [--max-steps N] [--time-limit S] [--keep X,Y=OP,OP,... ...]": prints one JSON line,
// either {"solved":true,"steps":K,"cells":C,"programs":[{"wumpet":[x,y],"ops":[...]}]} or
// {"solved":false,"reason":"..."}. With --keep (the programs drawn so far, the last one the selected
// Wumpet's) the search keeps them (see SolveKeeping) and a solved line ends with "kept":N. Answers 0
// when solved, 1 when not, 2 for bad arguments, a refused level file or a drawn operation the editor
// refuses (with one line on err).
int SolveMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace solver
