#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "puzzle/data/LevelData.h"
#include "puzzle/solver/Solver.h"
#include "puzzle/types/Position.h"
#include "puzzle/types/ProgramPathStep.h"

namespace solver {

using Assets::Scripts::WumpetCommon::Position;

// One happy Wumpet's program as the child has drawn it: a copy of its step list and its likes.
struct DrawnWumpet {
    int32_t x = 0;
    int32_t y = 0;
    Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepList steps;
    bool likesRocks = true;
    bool likesTheLost = true;
    bool likesFire = true;
};

// What the staged help shows, worked out from a win found around the drawn programs. It never draws:
// it only says where the child's own drawing can go.
struct Hint {
    enum class Outcome { Found, NoAnswer, TimedOut };
    Outcome outcome = Outcome::NoAnswer;
    // The Wumpet whose program must change (its starting cell); with several happy Wumpets it need not
    // be the selected one.
    Position wumpet{};
    // The drawn path must be cut back to resumeFrom before it can go on.
    bool cutBack = false;
    // A cell of the drawn path: where the first new arrow starts.
    Position resumeFrom{};
    // The cells the new arrows lead into, in drawing order.
    std::vector<Position> nextCells;
    // Every cell of the Wumpet's winning path, from its start.
    std::vector<Position> wholePath;
    // What matters on the map: the lost souls, the portals, and where the win picks up fire, water or a
    // rock.
    std::vector<Position> lostSouls;
    std::vector<Position> portals;
    std::vector<Position> neededItems;
    // The win itself: every happy Wumpet's whole program, as edit operations.
    SolveResult solution;
};

// The hint for the drawn programs, the selected Wumpet first: a win that only adds to its program; else
// one that only adds to another Wumpet's (which is then the one named); else the longest part of the
// selected program that can stay. When nothing keeps the other programs, the hint starts the selected
// Wumpet afresh from the free solution. Blocks the caller: the game runs it on HintService's thread.
Hint FindHint(const level::LevelData& level, const std::vector<DrawnWumpet>& drawn, size_t selected,
              const SolveOptions& options);

}  // namespace solver
