/*
 * Works out what to show a player whose drawn programs do not yet solve the level. FindHint turns
 * the drawings into op lists and tries searches in order, from those that keep a whole drawing to
 * one that starts from nothing, all within one time budget. The first acceptable result is stored
 * in the hint, after which TracePath and MarkWhatMatters replay it in simulations of their own to
 * collect the cells to display. Both read hint.solution, and TracePath also hint.wumpet, so these
 * are filled in first.
 */
#include "puzzle/solver/Hint.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "puzzle/sim/WumpetControllerForLevel.h"
#include "puzzle/types/GroundKinds.h"
#include "puzzle/types/WorldInterfaces.h"

namespace solver {

using Assets::Scripts::WumpetCommon::NoCounterpartConjuror;
using Assets::Scripts::WumpetLogic::StepThing;
using Assets::Scripts::WumpetLogic::WumpetControllerForLevel;
using Assets::Scripts::WumpetLogic::WumpetOperation;
using namespace Assets::Scripts::WumpetCommon::ThingTypes;

namespace {

// Keeps the order in which cells were first added; the linear search suits the short lists used
// here.
void AddOnce(std::vector<Position>& cells, Position cell) {
    if (std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
}

// The selected Wumpet last, as SolveKeeping reads it.
std::vector<WumpetProgram> Ordered(const std::vector<WumpetProgram>& programs, size_t selected) {
    std::vector<WumpetProgram> ordered;
    for (size_t i = 0; i < programs.size(); ++i)
        if (i != selected) ordered.push_back(programs[i]);
    // With programs A, B, C and selected 0 the result is B, C, A. The index must be valid, which
    // FindHint checks on entry.
    ordered.push_back(programs[selected]);
    return ordered;
}

// Matches by cell, not by index, because the searches receive reordered lists. The pointer is into
// `result`, and null means it has no program for that cell.
const WumpetProgram* ProgramOf(const SolveResult& result, Position wumpet) {
    for (const WumpetProgram& program : result.programs)
        if (Position{program.x, program.y} == wumpet) return &program;
    return nullptr;
}

// The cells of the map that matter, and where the winning run picks up what it carries.
void MarkWhatMatters(const level::LevelData& level, Hint& hint) {
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel sim(&level, &conjuror);
    sim.Reset();
    // Read before any step is run, so these are the starting cells of the souls and the portals of
    // the untouched map.
    for (const StepThing& thing : sim.StepOrder()) {
        if (thing.kind == Assets::Scripts::WumpetLogic::LogicalTypes::TheLost)
            AddOnce(hint.lostSouls, {thing.part->X(), thing.part->Y()});
        if (thing.kind == Assets::Scripts::WumpetLogic::LogicalTypes::Ground &&
            GroundKindOf(thing.ground->Status().Type).findsSoul)
            AddOnce(hint.portals, {thing.part->X(), thing.part->Y()});
    }
    std::string error;
    // If the programs cannot be drawn, the souls and portals found above are still kept and only
    // neededItems stays empty.
    if (!DrawPrograms(level, sim, hint.solution.programs, nullptr, error)) return;
    sim.Reset();
    for (int32_t step = 0; step < hint.solution.steps; ++step) {
        std::vector<bool> carried;
        for (const WumpetOperation* wumpet : sim.Wumpets())
            carried.push_back(IsCarrying(wumpet->Status().State));
        sim.DoStep();
        for (size_t i = 0; i < sim.Wumpets().size(); ++i) {
            const WumpetOperation* wumpet = sim.Wumpets()[i];
            // Only a change from empty-handed to carrying counts, so a rock carried for five steps
            // marks one cell. Pick-up happens on arrival, so the position after the step is the
            // cell of the item. Indices match because the Wumpet order is fixed.
            if (!carried[i] && IsCarrying(wumpet->Status().State))
                AddOnce(hint.neededItems, {wumpet->X(), wumpet->Y()});
        }
    }
}

// The cells to show for the named Wumpet: where its drawing goes on, and its whole path.
void TracePath(const level::LevelData& level, size_t given, Hint& hint) {
    const WumpetProgram* program = ProgramOf(hint.solution, hint.wumpet);
    if (!program) return;
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel sim(&level, &conjuror);
    sim.Reset();
    std::vector<std::vector<DrawnArrow>> arrows;
    std::string error;
    if (!DrawPrograms(level, sim, {*program}, &arrows, error) || arrows.empty()) return;
    // A negative count is treated as nothing kept. With 5 ops given and 3 kept, cutBack is true:
    // the drawing has to be shortened before it goes on.
    const auto kept = static_cast<size_t>(std::max(hint.solution.kept, 0));
    hint.cutBack = kept < given;
    hint.resumeFrom = hint.wumpet;
    bool resumed = false;
    hint.wholePath.push_back(hint.wumpet);
    for (const DrawnArrow& arrow : arrows.front()) {
        AddOnce(hint.wholePath, arrow.to);
        if (arrow.op < kept) {
            hint.resumeFrom = arrow.to;
            continue;
        }
        // Only the first arrow past the kept ops sets the resume cell. With 2 ops kept and arrows
        // (0,0) to (1,0), (2,0) and (3,0), drawing resumes from (2,0) and nextCells holds (3,0).
        if (!resumed) hint.resumeFrom = arrow.from;
        resumed = true;
        hint.nextCells.push_back(arrow.to);
    }
}

}  // namespace

Hint FindHint(const level::LevelData& level, const std::vector<DrawnWumpet>& drawn, size_t selected,
              const SolveOptions& options) {
    Hint hint;
    if (drawn.empty() || selected >= drawn.size()) return hint;
    std::vector<WumpetProgram> programs;
    // Filled in the order of `drawn`, so programs[i] and drawn[i] describe the same Wumpet
    // throughout.
    for (const DrawnWumpet& wumpet : drawn)
        programs.push_back(OpsFor(level, wumpet.x, wumpet.y, wumpet.steps, wumpet.likesRocks,
                                  wumpet.likesTheLost, wumpet.likesFire));

    auto finish = [&](SolveResult result, size_t named) {
        hint.outcome = Hint::Outcome::Found;
        hint.wumpet = {drawn[named].x, drawn[named].y};
        hint.solution = std::move(result);
        TracePath(level, programs[named].ops.size(), hint);
        MarkWhatMatters(level, hint);
        return hint;
    };
    auto timedOut = [&] {
        // A timeout ends the whole search, even if an earlier attempt had found a solution that
        // keeps part of the drawing.
        hint.outcome = Hint::Outcome::TimedOut;
        return hint;
    };
    auto keepsAll = [&](const SolveResult& result, size_t named) {
        return result.solved && result.kept == static_cast<int32_t>(programs[named].ops.size());
    };

    // One budget for every search below.
    const auto start = std::chrono::steady_clock::now();
    auto left = [&] {
        SolveOptions rest = options;
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        // The floor keeps the limit positive once the budget is used up: of 10 seconds, 4 spent
        // leave 6, and 12 spent leave 1e-9 rather than -2.
        rest.timeLimitSeconds = std::max(options.timeLimitSeconds - spent.count(), 1e-9);
        return rest;
    };
    // Accepted at once only if every drawn op is kept; a solution that cuts some is held back as a
    // fallback for later.
    const SolveResult mine = SolveKeeping(level, Ordered(programs, selected), left());
    if (mine.timedOut) return timedOut();
    if (keepsAll(mine, selected)) return finish(mine, selected);
    // Another Wumpet's program may be the one that is missing something.
    for (size_t other = 0; other < drawn.size(); ++other) {
        if (other == selected) continue;
        const SolveResult theirs = SolveKeeping(level, Ordered(programs, other), left());
        if (theirs.timedOut) return timedOut();
        if (keepsAll(theirs, other)) return finish(theirs, other);
    }
    // Several programs may be missing something: the selected one is named when it must grow, else the
    // first that must.
    SolveResult grown = SolveKeeping(level, Ordered(programs, selected), left(), Others::MayGrow);
    if (grown.timedOut) return timedOut();
    if (keepsAll(grown, selected)) {
        size_t named = selected;
        // Stops at the first other Wumpet whose program grew; the check after the loop overrides
        // it if the selected one grew too. With lengths 3, 4, 2 growing to 3, 6, 5 and selected 0,
        // index 1 is named.
        for (size_t i = 0; i < drawn.size() && named == selected; ++i) {
            const WumpetProgram* program = ProgramOf(grown, {drawn[i].x, drawn[i].y});
            if (i != selected && program && program->ops.size() > programs[i].ops.size()) named = i;
        }
        const WumpetProgram* own = ProgramOf(grown, {drawn[selected].x, drawn[selected].y});
        if (own && own->ops.size() > programs[selected].ops.size()) named = selected;
        // The search counted kept ops for the selected Wumpet, but TracePath compares them with
        // the named one's program, so the count is replaced by that program's full length.
        grown.kept = static_cast<int32_t>(programs[named].ops.size());
        return finish(grown, named);
    }
    // From here on part of the selected drawing is given up, preferring the search that did not
    // let the others grow.
    if (mine.solved) return finish(mine, selected);
    if (grown.solved) return finish(grown, selected);
    SolveResult fresh = Solve(level, left());
    if (fresh.timedOut) return timedOut();
    if (!fresh.solved) return hint;
    // This solution ignores the drawings, so nothing counts as kept and the selected Wumpet's path
    // is shown from its first arrow.
    fresh.kept = 0;
    return finish(fresh, selected);
}

}  // namespace solver
