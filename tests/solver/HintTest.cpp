/*
 * Checks that a hint carries on from whatever the child has drawn so far and leads to a win. Each
 * level file is solved, its solution is cut into growing prefixes, and each prefix is drawn in a
 * simulation to get the paths as the editor would hold them. Those paths go to FindHint, and
 * ExpectSound replays the answer and checks that its cells join on to the drawn path. The list of
 * drawn Wumpets is shared between these steps, and FindHint takes an index into it.
 */
#include "puzzle/solver/Hint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "level/data/LevelFile.h"
#include "puzzle/sim/WumpetControllerForLevel.h"
#include "puzzle/solver/Solver.h"
#include "puzzle/types/WorldInterfaces.h"
#include "tests/solver/LevelFixture.h"

namespace {

using Assets::Scripts::WumpetCommon::MoveOne;
using Assets::Scripts::WumpetCommon::NoCounterpartConjuror;
using Assets::Scripts::WumpetCommon::Position;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramPathStep;
using Assets::Scripts::WumpetLogic::WumpetControllerForLevel;
using solver::DrawnWumpet;
using solver::Hint;
using solver::WumpetProgram;

[[maybe_unused]] std::vector<solver::EditOp> Ops(const std::vector<std::string>& texts) {
    std::vector<solver::EditOp> ops;
    for (const std::string& text : texts) {
        solver::EditOp op;
        std::string error;
        EXPECT_TRUE(solver::EditOp::Parse(text, op, error)) << error;
        ops.push_back(op);
    }
    return ops;
}

// Every happy Wumpet's program as the editor leaves it after `programs`, in start order.
std::vector<DrawnWumpet> Drawn(const level::LevelData& level, const std::vector<WumpetProgram>& programs) {
    // Declared before the simulation, which is given its address, so that it is destroyed after
    // it.
    NoCounterpartConjuror conjuror;
    WumpetControllerForLevel sim(&level, &conjuror);
    sim.Reset();
    std::string error;
    EXPECT_TRUE(solver::DrawPrograms(sim, programs, nullptr, error)) << error;
    std::vector<DrawnWumpet> drawn;
    for (const auto* wumpet : sim.Wumpets()) {
        const auto& state = wumpet->Status();
        // Wumpets that are not happy are left out, so an index into the result is not an index
        // into sim.Wumpets().
        if (!state.IsHappy) continue;
        DrawnWumpet entry{wumpet->InitialX(), wumpet->InitialY(), {}, state.LikesRocks, state.LikesTheLost,
                          state.LikesFire};
        // Copies each step, so the returned paths do not share step objects with the simulation,
        // which ends with this function.
        for (const auto& step : *state.Program) entry.steps.push_back(std::make_shared<ProgramPathStep>(*step));
        drawn.push_back(entry);
    }
    std::sort(drawn.begin(), drawn.end(),
              [](const DrawnWumpet& a, const DrawnWumpet& b) { return Position{a.x, a.y} < Position{b.x, b.y}; });
    return drawn;
}

// Answers drawn.size() when no Wumpet starts at that cell, which ExpectSound rules out before it
// uses the index.
size_t IndexOf(const std::vector<DrawnWumpet>& drawn, Position wumpet) {
    for (size_t i = 0; i < drawn.size(); ++i)
        if (Position{drawn[i].x, drawn[i].y} == wumpet) return i;
    return drawn.size();
}

// The cells a program passes: its start and every cell its steps lead into.
std::vector<Position> CellsOf(const DrawnWumpet& wumpet) {
    // The start is added first, so a Wumpet with nothing drawn still has one cell from which a
    // hint can go on. Cells may appear twice, which does no harm as the list is only searched.
    std::vector<Position> cells{{wumpet.x, wumpet.y}};
    for (const auto& step : wumpet.steps) {
        cells.push_back({step->X(), step->Y()});
        cells.push_back(MoveOne(step->X(), step->Y(), step->moveDir));
        cells.push_back(MoveOne(step->X(), step->Y(), step->splitDir));
    }
    return cells;
}

bool Contains(const std::vector<Position>& cells, Position cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// What every hint must be: a win, drawn on from a cell of the child's path, one cell at a time.
void ExpectSound(const level::LevelData& level, const std::vector<DrawnWumpet>& drawn, const Hint& hint) {
    ASSERT_EQ(hint.outcome, Hint::Outcome::Found) << hint.solution.reason;
    std::string error;
    // Replay gets the hint's own step count and must answer the same number, so a win at another
    // step fails too.
    EXPECT_EQ(solver::Replay(level, hint.solution.programs, hint.solution.steps, error), hint.solution.steps)
        << error;
    const size_t named = IndexOf(drawn, hint.wumpet);
    ASSERT_LT(named, drawn.size());
    EXPECT_TRUE(Contains(CellsOf(drawn[named]), hint.resumeFrom))
        << hint.resumeFrom[0] << "," << hint.resumeFrom[1] << " is not on the drawn path";
    // Each hinted cell is one step from the cell before it, or (the second way of a split) from a cell
    // the path already has.
    std::vector<Position> reached = CellsOf(drawn[named]);
    Position at = hint.resumeFrom;
    for (const Position& next : hint.nextCells) {
        // The distance is the sum of both differences, so a diagonal neighbour (2) or the same
        // cell again (0) does not follow on.
        const bool follows = std::abs(next[0] - at[0]) + std::abs(next[1] - at[1]) == 1;
        // With the path on 0,0 and 1,0 and the last hinted cell at 3,0, a next cell 1,1 is 3 away
        // from the last one but 1 away from 1,0, so it counts as a branch.
        const bool branches = std::any_of(reached.begin(), reached.end(), [&](Position cell) {
            return std::abs(next[0] - cell[0]) + std::abs(next[1] - cell[1]) == 1;
        });
        EXPECT_TRUE(follows || branches) << "the hinted cells do not follow on";
        EXPECT_TRUE(Contains(hint.wholePath, next));
        // Hinted cells join the path as they come, so a later cell may branch off one of them.
        reached.push_back(next);
        at = next;
    }
}

// Lists the level files that load and do not show the affirmation on a win. They are sorted
// because a directory is read in no fixed order.
std::vector<std::filesystem::path> PuzzleLevelFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(WUMPETS_LEVELS_DIR)) {
        level::LevelData data;
        std::string error;
        if (entry.path().extension() == ".json" && level::LoadLevelFile(entry.path().string(), data, error) &&
            !data.showAffirmationOnWin)
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The parameter is the path of one level file, so each level becomes a test of its own.
class EveryPrefix : public ::testing::TestWithParam<std::filesystem::path> {};

// The child draws the level's own solution one operation at a time; at every point the hint carries on
// from what is drawn, and what it shows next and then as a whole wins.
TEST_P(EveryPrefix, TheHintGoesOnFromTheDrawnPathAndWins) {
    level::LevelData level;
    std::string error;
    ASSERT_TRUE(level::LoadLevelFile(GetParam().string(), level, error)) << error;
    const solver::SolveResult solution = solver::Solve(level, {});
    ASSERT_TRUE(solution.solved) << solution.reason;
    std::vector<WumpetProgram> partial;
    for (const WumpetProgram& program : solution.programs) {
        // Programs already gone through stay complete in the list while the new one starts empty,
        // so later Wumpets are tested with the earlier paths fully drawn.
        partial.push_back({program.x, program.y, {}});
        // The bound is inclusive: a program of 3 operations gives 4 rounds, from nothing drawn to
        // all of it.
        for (size_t k = 0; k <= program.ops.size(); ++k) {
            partial.back().ops.assign(program.ops.begin(), program.ops.begin() + static_cast<long>(k));
            const std::vector<DrawnWumpet> drawn = Drawn(level, partial);
            const size_t selected = IndexOf(drawn, {program.x, program.y});
            SCOPED_TRACE("Wumpet " + std::to_string(program.x) + "," + std::to_string(program.y) + ", " +
                         std::to_string(k) + " operations drawn");
            const Hint hint = solver::FindHint(level, drawn, selected, {});
            ExpectSound(level, drawn, hint);
            // What is drawn is the beginning of a winning solution, so the hint has no reason to
            // take any of it back.
            EXPECT_FALSE(hint.cutBack);
            // A fatal failure inside ExpectSound leaves only that function, so the loop has to be
            // ended here.
            if (HasFatalFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryPrefix, ::testing::ValuesIn(PuzzleLevelFiles()),
                         [](const ::testing::TestParamInfo<std::filesystem::path>& param) {
                             // The file name without its extension names the test. gtest takes
                             // only letters, digits and underscores there, so level file names
                             // have to keep to them.
                             return param.param.stem().string();
                         });

}  // namespace
