#include "puzzle/solver/Hint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "puzzle/data/LevelFile.h"
#include "puzzle/sim/WumpetControllerForLevel.h"
#include "puzzle/solver/Solver.h"
#include "puzzle/types/WorldInterfaces.h"
#include "tests/puzzle/solver/LevelFixture.h"

namespace {

using Assets::Scripts::WumpetCommon::MoveOne;
using Assets::Scripts::WumpetCommon::NoCounterpartConjuror;
using Assets::Scripts::WumpetCommon::Position;
using Assets::Scripts::WumpetCommon::ThingTypes::ProgramPathStep;
using Assets::Scripts::WumpetLogic::WumpetControllerForLevel;
using solver::DrawnWumpet;
using solver::Hint;
using solver::WumpetProgram;

std::vector<solver::EditOp> Ops(const std::vector<std::string>& texts) {
    std::vector<solver::EditOp> ops;
    for (const std::string& text : texts) {
        solver::EditOp op;
        std::string error;
        EXPECT_TRUE(solver::EditOp::Parse(text, op, error)) << error;
        ops.push_back(op);
    }
    return ops;
}

size_t IndexOf(const std::vector<DrawnWumpet>& drawn, Position wumpet) {
    for (size_t i = 0; i < drawn.size(); ++i)
        if (Position{drawn[i].x, drawn[i].y} == wumpet) return i;
    return drawn.size();
}

// The cells a program passes: its start and every cell its steps lead into.
std::vector<Position> CellsOf(const DrawnWumpet& wumpet) {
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
        const bool follows = std::abs(next[0] - at[0]) + std::abs(next[1] - at[1]) == 1;
        const bool branches = std::any_of(reached.begin(), reached.end(), [&](Position cell) {
            return std::abs(next[0] - cell[0]) + std::abs(next[1] - cell[1]) == 1;
        });
        EXPECT_TRUE(follows || branches) << "the hinted cells do not follow on";
        EXPECT_TRUE(Contains(hint.wholePath, next));
        reached.push_back(next);
        at = next;
    }
}

class EveryPrefix : public ::testing::TestWithParam<std::filesystem::path> {};

// The child draws the level's own solution one operation at a time; at every point the hint carries on
// from what is drawn, and what it shows next and then as a whole wins.
TEST_P(EveryPrefix, TheHintGoesOnFromTheDrawnPathAndWins) {
    level::LevelData level;
    std::string error;
    ASSERT_TRUE(level::LoadLevelFile(GetParam().string(), level, error)) << error;
    const solver::SolveResult solution = solver::Solve(level, {});
    ASSERT_TRUE(solution.solved) << solution.reason;
    for (const solvertest::Prefix& prefix : solvertest::SolutionPrefixes(level, solution)) {
        SCOPED_TRACE(prefix.label);
        const Hint hint = solver::FindHint(level, prefix.drawn, prefix.selected, {});
        ExpectSound(level, prefix.drawn, hint);
        EXPECT_FALSE(hint.cutBack);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryPrefix,
                         ::testing::ValuesIn(solvertest::PuzzleLevelFiles(WUMPETS_LEVELS_DIR)),
                         [](const ::testing::TestParamInfo<std::filesystem::path>& param) {
                             // A test name takes letters, digits and underscores only.
                             std::string name = param.param.stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name + "_" + std::to_string(param.index);
                         });

struct WrongCase {
    const char* name;
    std::vector<std::string> rows;
    bool splits;
    std::vector<std::string> drawn;
};

void PrintTo(const WrongCase& c, std::ostream* os) {
    *os << c.name;
}

class WrongPrefix : public ::testing::TestWithParam<WrongCase> {};

// A path that cannot win as drawn: the hint takes it back to a cell of the drawn path, and a win goes
// on from there.
TEST_P(WrongPrefix, TakesThePathBackToACellOfItFromWhichAWinGoesOn) {
    const WrongCase& c = GetParam();
    level::LevelData level = solvertest::Level(c.rows);
    level.allowSplitNodes = c.splits;
    const Position start = solvertest::StartOf(c.rows);
    const std::vector<DrawnWumpet> drawn = solvertest::Drawn(level, {{start[0], start[1], Ops(c.drawn)}});
    ASSERT_EQ(drawn.size(), 1u);
    const Hint hint = solver::FindHint(level, drawn, 0, {});
    ExpectSound(level, drawn, hint);
    EXPECT_TRUE(hint.cutBack);
    EXPECT_LT(hint.solution.kept, static_cast<int32_t>(c.drawn.size()));
    // The win starts with what is kept of the drawn operations.
    ASSERT_EQ(hint.solution.programs.size(), 1u);
    const auto& ops = hint.solution.programs[0].ops;
    ASSERT_GE(ops.size(), static_cast<size_t>(hint.solution.kept));
    for (int32_t i = 0; i < hint.solution.kept; ++i)
        EXPECT_EQ(ops[static_cast<size_t>(i)].Text(), c.drawn[static_cast<size_t>(i)]);
    EXPECT_FALSE(hint.nextCells.empty());
}

// The Wumpet starts at the bottom left in each; north is up.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, WrongPrefix,
    ::testing::Values(
        // Up against a tree, which the editor draws no path into.
        WrongCase{"IntoATree", {"T . P", "L . .", "W . T"}, false, {"move:east"}},
        WrongCase{"IntoFire", {". . P", "L . .", "W F ."}, false, {"move:east", "move:north", "move:west"}},
        // Beside the portal and on into a dead end.
        WrongCase{"PastThePortal",
                  {"T T T T T", "L . T P T", "W . . . ."},
                  false,
                  {"move:north", "move:east", "move:south", "move:east", "move:east", "move:east"}},
        // Home first and round the ring only with the soul: the two ways of the split swapped.
        WrongCase{"AWrongSplit",
                  {"T T T T T", "T . . . T", "T . T L T", "W . . . T", "T P T T T"},
                  true,
                  {"move:east", "move:south", "type:Split@1,3", "cursor@1,3", "move:north"}}),
    [](const ::testing::TestParamInfo<WrongCase>& param) { return std::string(param.param.name); });

// Several happy Wumpets: the one whose program is missing something is named, not the selected one.
TEST(Hint, NamesTheWumpetWhoseProgramMustChange) {
    // Two halves that a row of trees keeps apart, a Wumpet, a soul and a portal in each.
    const level::LevelData level = solvertest::Level({"P . T . P", "T . T . T", ". . T . .", "L W T W L"});
    const solver::SolveResult solution = solver::Solve(level, {});
    ASSERT_TRUE(solution.solved) << solution.reason;
    ASSERT_EQ(solution.programs.size(), 2u);
    std::vector<WumpetProgram> partial = solution.programs;
    partial[1].ops.clear();
    const std::vector<DrawnWumpet> drawn = solvertest::Drawn(level, partial);
    const size_t done = IndexOf(drawn, {partial[0].x, partial[0].y});
    const Hint hint = solver::FindHint(level, drawn, done, {});
    ExpectSound(level, drawn, hint);
    EXPECT_EQ(hint.wumpet, (Position{partial[1].x, partial[1].y}));
    EXPECT_FALSE(hint.cutBack);
    EXPECT_EQ(hint.lostSouls.size(), 2u);
    EXPECT_EQ(hint.portals.size(), 2u);
}

}  // namespace
