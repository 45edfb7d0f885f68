#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/data/LevelData.h"
#include "puzzle/sim/WumpetControllerForLevel.h"
#include "puzzle/types/ThingTypes.h"

namespace solver {

struct SolveOptions {
    // The win must come on or before this step.
    int32_t maxSteps = 80;
    // Wall-clock budget of the search, in seconds.
    double timeLimitSeconds = 20.0;
};

// One editing operation in the simulator's edit syntax ("move:north", "type:Split@2,3", ...).
struct EditOp {
    enum class Kind { Likes, Clear, Cursor, Move, Type };

    Kind kind = Kind::Move;
    int32_t x = 0;
    int32_t y = 0;
    Assets::Scripts::WumpetCommon::ThingTypes::ProgramDirection direction{};
    Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepType type{};
    bool likesRocks = true;
    bool likesTheLost = true;
    bool likesFire = true;
    // Which toggles the likes operation names (the ones the level offers).
    bool namesRocks = false;
    bool namesTheLost = false;
    bool namesFire = false;

    std::string Text() const;
};

// The operations that draw one happy Wumpet's program, starting from its untouched program.
struct WumpetProgram {
    int32_t x = 0;
    int32_t y = 0;
    std::vector<EditOp> ops;
};

struct SolveResult {
    bool solved = false;
    // The step on which the level is won.
    int32_t steps = 0;
    // Arrows drawn over all programs (a split point draws two).
    int32_t cells = 0;
    std::vector<WumpetProgram> programs;
    std::string reason;
    // Search positions expanded, for the benchmark and the curious.
    int64_t expanded = 0;
};

// Searches the programs a player can draw for the level's happy Wumpets (paths grown one cell at a
// time through the editing model, drop and split points and likes toggles only where the level
// allows them) for one that wins; prefers the fewest drawn cells, then the earliest win. Programs
// grow lazily where the simulation takes a Wumpet: a cell is decided when a Wumpet is about to step
// on it, a split point is offered where a Wumpet comes back to a plain step in the other state.
// A world already reached by a cheaper program is not explored again when the decisions that can
// still matter agree (the Wumpets' own cells, drop and split points); only when that quick pass finds
// no win does an exact pass, keyed on whole programs, search again. So a cheaper program that comes
// back over plain steps the quick pass set aside can be missed: "fewest" is the best found. A found
// solution has been replayed through the editing model and won.
SolveResult Solve(const level::LevelData& level, const SolveOptions& options);

// Draws the programs through the editing model (refusing an arrow the editor would not offer) on the
// simulation's Wumpets and resets it; false with error set on a refused operation. A program stored with
// the level is edited in a copy: the level is not changed.
bool DrawPrograms(Assets::Scripts::WumpetLogic::WumpetControllerForLevel& sim,
                  const std::vector<WumpetProgram>& programs, std::string& error);

// Draws the programs through the editing model (refusing an arrow the editor would not offer) on a
// fresh simulation of the level, runs it and answers the first step on which every lost soul is
// found, or -1 when that does not happen within maxSteps. On a refused operation answers -2 and sets
// error. A program stored with the level is edited in a copy: the level is not changed.
int32_t Replay(const level::LevelData& level, const std::vector<WumpetProgram>& programs, int32_t maxSteps,
               std::string& error);

}  // namespace solver
