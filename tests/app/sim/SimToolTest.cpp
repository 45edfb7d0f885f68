/*
 * Runs the built tool as a user would and checks its exit code, the lines it prints and its error
 * text. RunTool gathers these into a ToolResult, whose Line parses one output line as JSON. Tests
 * that fix the output format compare raw text, and the others look up single members. Exit code 0
 * means success, 1 a level refused by check, and 2 bad arguments or a refused level or edit. For
 * edit, the line indices follow the arguments: a start line for each Wumpet, a line for each
 * operation, then the steps of the run from step 0.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/ToolRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Fixture(const std::string& name) {
    return std::string(WUMPETS_SIM_FIXTURES) + "/" + name;
}

struct ToolResult : testtools::ToolResult {
    // A missing line makes at() throw and malformed text makes parse() throw, so either one fails
    // the test instead of reading past the end.
    json Line(size_t i) const { return json::parse(lines.at(i)); }
};

ToolResult RunTool(const std::vector<std::string>& args) {
    // The braces fill the base part of the aggregate, which works as long as ToolResult declares
    // no constructor of its own.
    return {testtools::RunTool(WUMPETS_SIM_BINARY, args)};
}

// The Wumpet that a run line lists with this happiness.
json WumpetIn(const json& line, bool happy) {
    // The kind is tested first because other things, such as a Rock, have no happy member, and a
    // const json must not be indexed by a key it lacks. With several matches the first one listed
    // is returned.
    for (const auto& thing : line["things"]) {
        if (thing["kind"] == "Wumpet" && thing["happy"] == happy) return thing;
    }
    // A null value matches no state or coordinate that the tests expect, so a Wumpet that is not
    // there fails the test.
    return json();
}

TEST(SimToolTest, CheckAcceptsGoodLevels) {
    const auto result =
        RunTool({"check", Fixture("walk.json"), Fixture("fire.json"), Fixture("lights.json")});
    EXPECT_EQ(result.exitCode, 0);
    ASSERT_EQ(result.lines.size(), 3u);
    // This compares raw text, so it also fixes the member order and the absence of spaces. It
    // holds only while the fixture path has no character that JSON would escape.
    EXPECT_EQ(result.lines[0], R"({"file":")" + Fixture("walk.json") + R"(","ok":true})");
    EXPECT_EQ(result.Line(2)["ok"], true);
    EXPECT_EQ(result.err, "");
}

TEST(SimToolTest, CheckRefusesBadLevelsWithTheirReason) {
    struct Case {
        const char* file;
        const char* member;  // what the error must name besides the file
    };
    const Case refused[] = {{"not-json.json", "JSON"},
                            {"bad-enum.json", "tileType"},
                            {"bad-size.json", "_savedMap"},
                            {"missing.json", ""}};
    // The good file goes first, which is why refused[i] is answered on line i + 1 below.
    std::vector<std::string> args = {"check", Fixture("walk.json")};
    for (const Case& c : refused) args.push_back(Fixture(c.file));
    const auto result = RunTool(args);
    // One refused file is enough for exit code 1, yet every file still gets its line.
    EXPECT_EQ(result.exitCode, 1);
    ASSERT_EQ(result.lines.size(), 5u);
    EXPECT_EQ(result.Line(0)["ok"], true) << "a good file among bad ones is still accepted";
    for (size_t i = 0; i < std::size(refused); ++i) {
        SCOPED_TRACE(refused[i].file);
        const json line = result.Line(i + 1);
        EXPECT_EQ(line["file"], Fixture(refused[i].file));
        EXPECT_EQ(line["ok"], false);
        const std::string error = line["error"];
        EXPECT_NE(error.find(refused[i].file), std::string::npos) << error;
        EXPECT_NE(error.find(refused[i].member), std::string::npos) << error;
    }
}

TEST(SimToolTest, BadArgumentsAndRefusedLevelsExitTwoWithOneLine) {
    // The rows reach different stages: arguments that do not parse, files that cannot be loaded,
    // and edits refused before their start line. The cell 1,0 lies on the 3 x 1 grid of walk.json,
    // so its refusal is not the one for leaving the grid.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"run"},
        {"run", Fixture("walk.json"), "--steps", "many"},
        {"run", Fixture("bad-enum.json")},
        {"run", Fixture("missing.json")},
        {"edit", Fixture("not-json.json"), "--wumpet", "0,0"},
        {"edit", Fixture("walk.json"), "--wumpet", "1,0"},
        {"edit", Fixture("walk.json"), "--wumpet", "0,0", "move:up"},
        {"map", Fixture("missing.txt")},
        {"map", Fixture("bad-letter.txt")},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.empty() ? "no arguments" : args[0] + (args.size() > 1 ? " " + args[1] : ""));
        const auto result = RunTool(args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.lines.empty());
        // This has to stop the case: with an empty text, find() gives npos and size() - 1 wraps
        // round to the same value, so the next check would pass.
        ASSERT_FALSE(result.err.empty());
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    }
}

TEST(SimToolTest, MapPrintsTheTilesOfATextMapInStoredOrder) {
    const auto result = RunTool({"map", Fixture("portal.txt")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    ASSERT_EQ(result.lines.size(), 1u);
    // x-major from the bottom right: (0, 0) is the last cell of the last line.
    EXPECT_EQ(result.lines[0], R"({"Width":2,"Height":2,"_savedMap":[)"
                               R"({"tileType":1,"tileObject":2,"kind":"Normal","object":"Wumpet"},)"
                               R"({"tileType":5,"tileObject":4,"kind":"Water","object":"Rock"},)"
                               R"({"tileType":1,"tileObject":1,"kind":"Normal","object":"None"},)"
                               R"({"tileType":3,"tileObject":2,"kind":"EndPortal","object":"Wumpet"}]})");
    EXPECT_EQ(result.err, "");
}

TEST(SimToolTest, RunPrintsOneLinePerStepInStepOrder) {
    const auto result = RunTool({"run", Fixture("lights.json"), "--steps", "2"});
    EXPECT_EQ(result.exitCode, 0);
    // Step 0 is the state before anything moves, so N steps give N + 1 lines.
    ASSERT_EQ(result.lines.size(), 3u);
    EXPECT_EQ(
        result.lines[0],
        R"({"step":0,"won":false,"things":[)"
        R"({"kind":"Ground","x":3,"y":0,"type":"WaterWithRock","blocked":{"north":true,"south":false,"east":true,"west":true}},)"
        R"({"kind":"Ground","x":2,"y":0,"type":"Fire","blocked":{"north":false,"south":false,"east":true,"west":true}},)"
        R"({"kind":"Ground","x":1,"y":0,"type":"Portal","blocked":{"north":false,"south":false,"east":true,"west":true}},)"
        R"({"kind":"Ground","x":0,"y":0,"type":"Dirt","blocked":{"north":false,"south":true,"east":true,"west":true}},)"
        R"({"kind":"Rock","x":3,"y":0,"status":"Submerged"},)"
        R"({"kind":"TheLost","x":0,"y":0,"state":"Normal","death":"NotDead_OrAreThey"}]})");
    // The soul walks toward the fire and is found in the portal on the way.
    for (int k = 1; k <= 2; ++k) {
        const json line = result.Line(static_cast<size_t>(k));
        EXPECT_EQ(line["step"], k);
        EXPECT_EQ(line["won"], true);
        // back() relies on the soul being listed last, as in the line for step 0. Both sides are
        // parsed, so the line break inside the literal does not matter.
        EXPECT_EQ(line["things"].back(), json::parse(R"({"kind":"TheLost","x":1,"y":0,"state":"Found",
                                                        "death":"NotDead_OrAreThey"})"));
    }
    EXPECT_EQ(RunTool({"run", Fixture("walk.json")}).lines.size(), 21u) << "twenty steps by default";
}

TEST(SimToolTest, EditPrintsTheProgramAfterEveryOperationThenRuns) {
    const auto result =
        RunTool({"edit", Fixture("walk.json"), "--wumpet", "0,0", "move:north", "move:north", "--run", "2"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The start line, two moves, and steps 0 to 2 of the run, which therefore begins at index 3.
    ASSERT_EQ(result.lines.size(), 6u);
    EXPECT_EQ(result.Line(0)["op"], "start");
    // North raises x, so the cursor goes from 0,0 to 1,0, and south, the way back, now offers
    // Erase. The new end of the path appears in draw as a Terminal but not yet in steps.
    EXPECT_EQ(
        result.lines[1],
        R"({"op":"move:north","cursor":{"x":1,"y":0,"north":"Move","east":"Move","south":"Erase","west":"Move",)"
        R"("MakeSplit":false,"MakeDrop":true,"MakeStop":true,"SwitchSplit":true,"ClearSpecial":false},)"
        R"("steps":[{"x":0,"y":0,"type":"Direction","move":"MoveNorth","split":"DontMove"}],)"
        R"("draw":[{"x":0,"y":0,"node":"Direction","visit":0,"gates":{"north":"OutEmpty","south":"None","east":"None","west":"None"}},)"
        R"({"x":1,"y":0,"node":"Terminal","visit":1,"gates":{"north":"None","south":"InEmpty","east":"None","west":"None"}}]})");
    EXPECT_EQ(result.Line(2)["steps"].size(), 2u);
    // The run uses the edited program.
    for (int k = 0; k <= 2; ++k) {
        // The Wumpet walks one cell a step, so k is both the step and the expected x: two edited
        // moves bring it to x = 2.
        const json wumpet = WumpetIn(result.Line(3 + static_cast<size_t>(k)), true);
        EXPECT_EQ(wumpet["x"], k);
        EXPECT_EQ(wumpet["y"], 0);
    }
}

TEST(SimToolTest, TypeAndSwapLeaveTheCursorOnItsCell) {
    const auto result = RunTool({"edit", Fixture("walk.json"), "--wumpet", "0,0", "move:north",
                                 "type:Split@0,0", "swap@0,0", "cursor@0,0"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    ASSERT_EQ(result.lines.size(), 5u);
    // The operation names 0,0, but the cursor stays at 1,0 where the move left it; of these
    // operations only cursor@ takes it back.
    EXPECT_EQ(result.Line(2)["cursor"]["x"], 1);
    EXPECT_EQ(result.Line(2)["steps"][0]["type"], "Split");
    EXPECT_EQ(result.Line(3)["cursor"]["x"], 1);
    // The swap puts the step's old direction, north, on the split side.
    EXPECT_EQ(result.Line(3)["steps"][0]["split"], "MoveNorth");
    EXPECT_EQ(result.Line(3)["draw"][1]["gates"]["south"], "InFull")
        << "after the swap the branch north is full";
    EXPECT_EQ(result.Line(4)["cursor"]["x"], 0);
    EXPECT_EQ(result.Line(4)["cursor"]["SwitchSplit"], true);
}

TEST(SimToolTest, LikesChangeWhatTheWumpetPicksUp) {
    const auto plain = RunTool({"edit", Fixture("fire.json"), "--wumpet", "0,0", "--run", "1"});
    ASSERT_EQ(plain.lines.size(), 3u);
    EXPECT_EQ(WumpetIn(plain.Line(2), true)["state"], "CarryingFire");

    const auto noFire =
        RunTool({"edit", Fixture("fire.json"), "--wumpet", "0,0", "likes:fire=0", "--run", "1"});
    // One line more than the plain run, for the likes operation, so the last step moves from index
    // 2 to 3.
    ASSERT_EQ(noFire.lines.size(), 4u);
    EXPECT_EQ(noFire.Line(1)["op"], "likes:fire=0");
    EXPECT_EQ(WumpetIn(noFire.Line(3), true)["state"], "Normal");
    // The Wumpet still walks to x = 1, so its Normal state comes from the changed like and not
    // from standing still.
    EXPECT_EQ(WumpetIn(noFire.Line(3), true)["x"], 1);
}

TEST(SimToolTest, ClearAndSeveralWumpets) {
    const auto result = RunTool({"edit", Fixture("fire.json"), "--wumpet", "0,0", "clear", "--wumpet", "0,1",
                                 "type:Terminal@1,1", "--run", "1"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    ASSERT_EQ(result.lines.size(), 6u);
    EXPECT_EQ(result.Line(0)["steps"].size(), 2u) << "the level's stored program";
    // A cleared program is not an empty list: one Terminal remains on the start cell, and the
    // cursor rests on it.
    EXPECT_EQ(result.Line(1)["steps"], json::parse(R"([{"x":0,"y":0,"type":"Terminal","move":"DontMove",
                                                       "split":"DontMove"}])"));
    EXPECT_EQ(result.Line(1)["cursor"]["x"], 0);
    // The sad Wumpet's stored program ends in a stop point: no end of the path to put the cursor on.
    EXPECT_EQ(result.Line(2)["op"], "start");
    EXPECT_TRUE(result.Line(2)["cursor"].is_null());
    // Setting a type names its own cell, so it works without a cursor and does not create one.
    EXPECT_TRUE(result.Line(3)["cursor"].is_null());
    EXPECT_EQ(result.Line(3)["draw"][1]["node"], "Terminal");
    EXPECT_EQ(WumpetIn(result.Line(5), true)["x"], 0) << "the cleared Wumpet stays";
    EXPECT_EQ(WumpetIn(result.Line(5), false)["x"], 1);
}

TEST(SimToolTest, MoveWithoutCursorStopsWithExitTwo) {
    // This is the Wumpet whose stored program leaves no cursor, so a move has no end of the path
    // to extend.
    const auto result = RunTool({"edit", Fixture("fire.json"), "--wumpet", "0,1", "move:north"});
    EXPECT_EQ(result.exitCode, 2);
    ASSERT_EQ(result.lines.size(), 1u) << "the start line is printed before the refused operation";
    EXPECT_NE(result.err.find("move:north"), std::string::npos);
}

// Nothing an edit names may lie off the grid, and no move may draw the path off it (walk.json is 3 x 1).
TEST(SimToolTest, EditsOffTheGridStopWithExitTwo) {
    // linesBefore counts the start line and each operation that succeeded before the refusal. It
    // is 0 when the --wumpet cell itself is off the grid, and 3 for the third move north: the
    // start, then the moves to x = 1 and x = 2. The value -2147483648 is the lowest 32-bit int, so
    // the cell has to be refused before anything computes its southern neighbour, x - 1.
    const struct {
        std::vector<std::string> edit;
        size_t linesBefore;
        const char* says;
    } cases[] = {
        {{"--wumpet", "-2147483648,0"}, 0, "--wumpet -2147483648,0 is outside the 3 x 1 grid"},
        {{"--wumpet", "0,0", "cursor@-2147483648,0", "move:south"},
         1,
         "cursor@-2147483648,0: -2147483648,0 is outside the 3 x 1 grid"},
        {{"--wumpet", "0,0", "type:Drop@0,1"}, 1, "type:Drop@0,1: 0,1 is outside the 3 x 1 grid"},
        {{"--wumpet", "0,0", "swap@3,0"}, 1, "swap@3,0: 3,0 is outside the 3 x 1 grid"},
        {{"--wumpet", "0,0", "move:south"}, 1, "move:south from 0,0 leaves the 3 x 1 grid"},
        {{"--wumpet", "0,0", "move:north", "move:north", "move:north"},
         3,
         "move:north from 2,0 leaves the 3 x 1 grid"},
        {{"--wumpet", "0,0", "move:east"}, 1, "move:east from 0,0 leaves the 3 x 1 grid"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"edit", Fixture("walk.json")};
        args.insert(args.end(), c.edit.begin(), c.edit.end());
        SCOPED_TRACE(c.says);
        const auto result = RunTool(args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.lines.size(), c.linesBefore);
        // The whole error text is compared, so a second message would fail the case as well.
        EXPECT_EQ(result.err, std::string("wumpets-sim: ") + c.says + "\n");
    }
}

// The solver builds the level's simulation once per position it tries: a warning of the level's own
// comes once, naming the file and the cell, and once more at the end with its count.
TEST(SimToolTest, ARepeatedWarningIsPrintedOnceWithItsCount) {
    const std::string file = Fixture("duplicates.json");
    const std::string warning =
        "wumpets-sim: " + file +
        ": warning: the program of the Wumpet starting at 3,0 has 2 more step(s) on a "
        "cell that already has one, the first at 3,0; the first step of each cell runs";
    const auto run = RunTool({"run", file, "--steps", "3"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, warning + "\n");

    const auto solve = RunTool({"solve", file});
    std::istringstream lines(solve.err);
    std::string first, last, more;
    std::getline(lines, first);
    std::getline(lines, last);
    // A third line must not exist: the solver prints the warning, then its summary, and nothing
    // else.
    EXPECT_FALSE(std::getline(lines, more)) << solve.err;
    EXPECT_EQ(first, warning);
    // rfind with position 0 can only match at the start, so this is a test for the prefix. The
    // number after it is left open, as it depends on how many positions the search tries.
    EXPECT_EQ(last.rfind(warning + " (", 0), 0u) << last;
    EXPECT_NE(last.find(" times in all)"), std::string::npos) << last;
}

TEST(SimToolTest, ReplayingGivesIdenticalLines) {
    // The clear comes before the moves of the second Wumpet because its stored program gives no
    // cursor; clearing leaves an end of the path to move from.
    const std::vector<std::vector<std::string>> commands = {
        {"run", Fixture("lights.json"), "--steps", "8"},
        {"edit", Fixture("fire.json"), "--wumpet", "0,0", "move:west", "--wumpet", "0,1", "clear",
         "move:north", "move:north", "--run", "8"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0]);
        const auto first = RunTool(args);
        const auto second = RunTool(args);
        // Two runs that fail alike would also compare equal, so success and some output are
        // required first.
        EXPECT_EQ(first.exitCode, 0) << first.err;
        ASSERT_FALSE(first.lines.empty());
        EXPECT_EQ(first.lines, second.lines);
    }
}

}  // namespace
