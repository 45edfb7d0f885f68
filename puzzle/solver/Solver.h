#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/data/LevelData.h"
#include "puzzle/types/Position.h"
#include "puzzle/types/ProgramPathStep.h"
#include "puzzle/types/ThingTypes.h"

namespace Assets::Scripts::WumpetLogic {
class WumpetControllerForLevel;
}

namespace solver {

struct SolveOptions {
    // The win must come on or before this step.
    int32_t maxSteps = 80;
    // Wall-clock budget of the search, in seconds.
    double timeLimitSeconds = 20.0;
    // When given and set (from another thread), the search gives up as if its time were up.
    const std::atomic<bool>* cancel = nullptr;
};

// One editing operation in the simulator's edit syntax ("move:north", "type:Split@2,3", ...).
struct EditOp {
    enum class Kind { Likes, Clear, Cursor, Move, Type, Swap };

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
    // Reads the syntax Text() writes; a likes operation names only the toggles it gives. False on
    // anything else, with a one-line error.
    static bool Parse(const std::string& text, EditOp& op, std::string& error);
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
    // A search that keeps drawn programs: how many of the selected Wumpet's given operations the
    // programs start with; -1 for a free search.
    int32_t kept = -1;
    // The search gave up on its clock or was cancelled, rather than finding that nothing wins.
    bool timedOut = false;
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

// What SolveKeeping may do with the programs of the Wumpets that are not selected.
enum class Others { AsDrawn, MayGrow };

// The same search around programs already drawn (each as operations on the Wumpet's program as the
// level stores it; the last entry is the selected Wumpet). It looks for a win that keeps every other
// Wumpet's program (as it is, or only added to with MayGrow) and only adds to the selected one's (new
// cells from the ends of its path, drop or split points on its steps, its likes). Where keeping all of
// the selected operations finds no win soon, it searches every shorter prefix of them at once: every
// operation given up costs as much as two new arrows, so the longest prefix that still wins is kept
// unless a shorter one saves more drawing than that. Each answered program is its whole
// list of operations, the kept ones first; `kept` counts the selected ones kept. Wumpets without an
// entry keep the level's program. A refused operation answers unsolved with the reason.
SolveResult SolveKeeping(const level::LevelData& level, const std::vector<WumpetProgram>& drawn,
                         const SolveOptions& options, Others others = Others::AsDrawn);

// The operations that draw `steps` (a Wumpet's step list as the editor leaves it) for the happy Wumpet
// starting at (x, y), from the level's program, breadth-first from the start; a likes operation first
// when the likes differ from the level's.
WumpetProgram OpsFor(const level::LevelData& level, int32_t x, int32_t y,
                     const Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepList& steps, bool likesRocks,
                     bool likesTheLost, bool likesFire);

// One arrow a program's operations draw: the operation, the cell it leaves and the cell it enters.
struct DrawnArrow {
    size_t op = 0;
    Assets::Scripts::WumpetCommon::Position from{};
    Assets::Scripts::WumpetCommon::Position to{};
};

// Draws the programs through the editing model on `sim` (a reset simulation of `level`, not yet edited),
// refusing an arrow the editor would not offer: one its cursor does not offer, or off the grid, into a
// tree or across a fence (false, with error). When `arrows` is given it gets, per program, the arrows
// drawn in order. A program stored with the level is edited in a copy.
bool DrawPrograms(const level::LevelData& level, Assets::Scripts::WumpetLogic::WumpetControllerForLevel& sim,
                  const std::vector<WumpetProgram>& programs, std::vector<std::vector<DrawnArrow>>* arrows,
                  std::string& error);

// Draws the programs through the editing model (refusing only an arrow its cursor does not offer) on
// the simulation's Wumpets and resets it; false with error set on a refused operation. A program stored
// with the level is edited in a copy: the level is not changed.
bool DrawPrograms(Assets::Scripts::WumpetLogic::WumpetControllerForLevel& sim,
                  const std::vector<WumpetProgram>& programs, std::string& error);

// Draws the programs through the editing model (refusing what DrawPrograms refuses) on a
// fresh simulation of the level, runs it and answers the first step on which every lost soul is
// found, or -1 when that does not happen within maxSteps. On a refused operation answers -2 and sets
// error. A program stored with the level is edited in a copy: the level is not changed.
int32_t Replay(const level::LevelData& level, const std::vector<WumpetProgram>& programs, int32_t maxSteps,
               std::string& error);

}  // namespace solver
