#include "puzzle/solver/Solver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "puzzle/data/LevelData.h"
#include "puzzle/data/LevelFile.h"
#include "puzzle/solver/SolveCommand.h"
#include "tests/puzzle/solver/LevelFixture.h"

namespace {

using solvertest::Level;

std::vector<std::string> OpsOf(const solver::SolveResult& result) {
    std::vector<std::string> ops;
    for (const auto& program : result.programs)
        for (const auto& op : program.ops) ops.push_back(op.Text());
    return ops;
}

bool HasOpStartingWith(const solver::SolveResult& result, const std::string& prefix) {
    for (const std::string& op : OpsOf(result))
        if (op.rfind(prefix, 0) == 0) return true;
    return false;
}

struct SolvableCase {
    const char* name;
    std::vector<std::string> rows;
    bool drops = false;
    bool splits = false;
    bool fireToggle = false;
    int32_t cells;
    int32_t steps;
    const char* needsOp;  // an operation the solution cannot do without, or empty
};

void PrintTo(const SolvableCase& c, std::ostream* os) {
    *os << c.name;
}

class Solvable : public ::testing::TestWithParam<SolvableCase> {};

TEST_P(Solvable, FindsTheCheapestProgramAndItReplaysToTheWin) {
    const SolvableCase& c = GetParam();
    level::LevelData data = Level(c.rows);
    data.allowDropNodes = c.drops;
    data.allowSplitNodes = c.splits;
    data.allowToggleFire = c.fireToggle;
    const solver::SolveResult result = solver::Solve(data, {});
    ASSERT_TRUE(result.solved) << result.reason;
    EXPECT_EQ(result.cells, c.cells);
    EXPECT_EQ(result.steps, c.steps);
    if (*c.needsOp) {
        EXPECT_TRUE(HasOpStartingWith(result, c.needsOp)) << ::testing::PrintToString(OpsOf(result));
    }

    std::string error;
    EXPECT_EQ(solver::Replay(data, result.programs, result.steps, error), result.steps) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, Solvable,
    ::testing::Values(
        // Walk to the soul, then on to the portal; the soul sees neither light.
        SolvableCase{"Lead", {". . P", "L . .", "W . ."}, false, false, false, 4, 4, "move:"},
        // Stepping aside (one cell) beats leading the soul round (many).
        SolvableCase{"StepAside", {"T T T T", "L . W P", "T T . T"}, false, false, false, 1, 4, "move:south"},
        // The only way passes over fire: a drop point there keeps the Wumpet's hands empty.
        SolvableCase{
            "DropOnFire", {"T T T T P", "T T L . .", "W F . . T"}, true, false, false, 5, 7, "type:Drop"},
        // The Wumpet passes the corridor cell twice: without a soul to the ring, with it home.
        SolvableCase{"Split",
                     {"T T T T T", "T . . . T", "T . T L T", "W . . . T", "T P T T T"},
                     false,
                     true,
                     false,
                     10,
                     10,
                     "type:Split"},
        // Switching fire off lets the Wumpet cross the fire and still take the soul.
        SolvableCase{"LikesFire", {"T T T T P", "W F * L ."}, false, false, true, 5, 5, "likes:fire=0"}),
    [](const ::testing::TestParamInfo<SolvableCase>& param) { return std::string(param.param.name); });

TEST(Solver, AnswersNoSolutionWhenNothingWinsWithinTheBounds) {
    // The soul's pocket is a dead end: a path cannot come back out of it, and nothing lights its way.
    const level::LevelData pocket = Level({"T T T T", "T L . W", "T T T P"});
    solver::SolveResult result = solver::Solve(pocket, {});
    EXPECT_FALSE(result.solved);
    EXPECT_NE(result.reason.find("no program wins within"), std::string::npos) << result.reason;

    // Solvable in 4 steps, but not in 3.
    solver::SolveOptions tight;
    tight.maxSteps = 3;
    result = solver::Solve(Level({". . P", "L . .", "W . ."}), tight);
    EXPECT_FALSE(result.solved);

    solver::SolveOptions rushed;
    rushed.timeLimitSeconds = 1e-9;
    result = solver::Solve(Level({". . P", "L . .", "W . ."}), rushed);
    EXPECT_FALSE(result.solved);
    EXPECT_NE(result.reason.find("time limit"), std::string::npos) << result.reason;
}

TEST(Solver, StartsFromAClearedProgramAndLeavesTheStoredOneAsItWas) {
    using Assets::Scripts::WumpetCommon::ThingTypes::MakeStep;
    using Assets::Scripts::WumpetCommon::ThingTypes::ProgramDirection;
    using Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepType;
    level::LevelData data = Level({". . P", "L . .", "W . ."});
    // A stored program that walks the Wumpet east, away from the soul.
    level::MapTile& start = *data.map().At(0, 2);
    start.Program = {MakeStep(ProgramStepType::Direction, 0, 2, ProgramDirection::MoveEast)};
    for (int run = 0; run < 2; ++run) {
        const solver::SolveResult result = solver::Solve(data, {});
        ASSERT_TRUE(result.solved) << result.reason;
        EXPECT_EQ(OpsOf(result).front(), "clear");
        EXPECT_EQ(result.cells, 4);
    }
    ASSERT_EQ(start.Program.size(), 1u);
    EXPECT_EQ(start.Program[0]->moveDir, ProgramDirection::MoveEast);
    EXPECT_EQ(start.Program[0]->stepType, ProgramStepType::Direction);
}

TEST(Solver, ReplayRefusesAnArrowTheEditorDoesNotOffer) {
    const level::LevelData data = Level({". . P", "L . .", "W . ."});
    solver::WumpetProgram program{0, 2, {}};
    solver::EditOp north{solver::EditOp::Kind::Move};
    north.direction = Assets::Scripts::WumpetCommon::ThingTypes::ProgramDirection::MoveNorth;
    solver::EditOp south = north;
    south.direction = Assets::Scripts::WumpetCommon::ThingTypes::ProgramDirection::MoveSouth;
    // Back along the drawn path is the erase arrow, not a move.
    program.ops = {north, south};
    std::string error;
    EXPECT_EQ(solver::Replay(data, {program}, 10, error), -2);
    EXPECT_NE(error.find("move:south"), std::string::npos) << error;
}

TEST(SolveCommand, PrintsOneJsonLineAndAnswersItsExitCode) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* inErr;
    };
    const Case cases[] = {
        {{"solve"}, 2, "needs a level file"},
        {{"solve", "missing.json"}, 2, "missing.json"},
        {{"solve", "x.json", "--max-steps", "0"}, 2, "--max-steps"},
        {{"solve", "x.json", "--time-limit", "soon"}, 2, "--time-limit"},
        {{"solve", "x.json", "--fast"}, 2, "--fast"},
        {{"solve", "x.json", "--keep"}, 2, "--keep"},
        {{"solve", "x.json", "--keep", "0,2"}, 2, "--keep"},
        {{"solve", "x.json", "--keep", "0,2=move:up"}, 2, "move:up"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(solver::SolveMain(c.args, out, err), c.exitCode) << c.args.back();
        EXPECT_EQ(out.str(), "");
        EXPECT_NE(err.str().find(c.inErr), std::string::npos) << err.str();
    }
}

// The program drawn so far stays: the answer starts with it and says how much of it it kept.
TEST(SolveCommand, KeepsTheDrawnProgramsAndSaysHowMuchOfTheSelectedOne) {
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "keep-fixture.json";
    {
        std::ofstream out(file);
        out << level::WriteLevelJson(Level({"T . P", "L . .", "W . T"}));
    }
    struct Case {
        const char* keep;
        int exitCode;
        std::vector<std::string> opsStart;  // of the answered program
        int kept;
    };
    const Case cases[] = {
        // On the way: kept whole, carried on.
        {"0,2=move:north", 0, {"move:north"}, 1},
        // Away from the soul, up against a tree: taken back to the start.
        {"0,2=move:east", 0, {}, 0},
        // Drawn operations the editor refuses (back along the path is the erase arrow; a tree cannot be
        // drawn into), and a Wumpet that is not there.
        {"0,2=move:north,move:south", 2, {}, -1},
        {"0,2=move:east,move:east", 2, {}, -1},
        {"1,1=move:north", 2, {}, -1},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(solver::SolveMain({"solve", file.string(), "--keep", c.keep}, out, err), c.exitCode)
            << c.keep << ": " << err.str();
        if (c.exitCode != 0) continue;
        const nlohmann::ordered_json line = nlohmann::ordered_json::parse(out.str());
        EXPECT_EQ(line["kept"], c.kept) << c.keep;
        const auto& ops = line["programs"][0]["ops"];
        ASSERT_GE(ops.size(), c.opsStart.size());
        for (size_t i = 0; i < c.opsStart.size(); ++i) EXPECT_EQ(ops[i], c.opsStart[i]) << c.keep;
        // The last member says it; the others are those of a plain solve.
        EXPECT_EQ(std::prev(line.end()).key(), "kept");
    }
}

}  // namespace
