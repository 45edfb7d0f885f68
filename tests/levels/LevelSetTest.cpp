// Plays every shipped level to a win with the level author's tool, as CI does: the solver must find
// programs within its bounds, and those programs, drawn through the editor and run, must win.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/ToolRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testtools::ReadAll;
using testtools::ToolResult;

// Generous: every level solves in well under a second; a level near this has become too hard.
constexpr const char* kTimeLimit = "60";
constexpr const char* kMaxSteps = "80";
// The number of levels that are not dialogues. Adding or dropping a puzzle means changing it here
// too, or the order test fails.
constexpr size_t kPuzzleLevels = 36;

struct LevelFile {
    std::string stem;
    fs::path path;
    json data;
};

// Loads the .json files of the levels folder and passes over others, such as LevelOrder.txt and
// make_levels.py. Directory order is unspecified, so sorting by stem gives the tests a stable
// order.
std::vector<LevelFile> ShippedLevels() {
    std::vector<LevelFile> levels;
    for (const auto& entry : fs::directory_iterator(WUMPETS_LEVELS_DIR)) {
        if (entry.path().extension() != ".json") continue;
        levels.push_back({entry.path().stem().string(), entry.path(), json::parse(ReadAll(entry.path()))});
    }
    std::sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.stem < b.stem; });
    return levels;
}

// Drops the levels whose showAffirmationOnWin is true, the flag that marks dialogues. The loop
// keeps the temporary list alive, so its elements can be moved out instead of copying their JSON.
std::vector<LevelFile> PuzzleLevels() {
    std::vector<LevelFile> puzzles;
    for (LevelFile& level : ShippedLevels())
        if (!level.data.value("showAffirmationOnWin", false)) puzzles.push_back(std::move(level));
    return puzzles;
}

std::vector<std::string> LevelOrder() {
    std::vector<std::string> names;
    std::istringstream lines(ReadAll(fs::path(WUMPETS_LEVELS_DIR) / "LevelOrder.txt"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#') names.push_back(line);
    return names;
}

ToolResult RunTool(const std::vector<std::string>& args) {
    return testtools::RunTool(WUMPETS_SIM_BINARY, args);
}

// Compares in both directions: each name in the order needs a file, and each file's mapName has to
// be in the order. Then it walks the order to check the fields that depend on a level's kind and
// position.
TEST(LevelSet, TheOrderNamesEveryLevelOnceWithDialoguesBetweenChapters) {
    const std::vector<std::string> order = LevelOrder();
    std::map<std::string, json> byName;
    for (const LevelFile& level : ShippedLevels()) {
        const std::string name = level.data.at("mapName");
        // emplace refuses a name already present, which is how two files with one mapName are
        // found.
        EXPECT_TRUE(byName.emplace(name, level.data).second) << "two files name the level " << name;
    }
    EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), order.size())
        << "a name is listed twice";
    for (const std::string& name : order) EXPECT_TRUE(byName.count(name)) << name << " has no level file";
    for (const auto& [name, data] : byName)
        EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name << " is not in the order";

    size_t puzzles = 0;
    // Stops at the first name without a file, because byName[...] would otherwise insert an empty
    // entry for it.
    for (size_t i = 0; i < order.size() && byName.count(order[i]); ++i) {
        const json& data = byName[order[i]];
        const bool dialogue = order[i].find("Scene") != std::string::npos;
        EXPECT_EQ(data.value("showAffirmationOnWin", false), dialogue) << order[i];
        // True for the final entry alone: of 3 names, only i = 2 satisfies i + 1 == 3.
        EXPECT_EQ(data.value("lastLevel", false), i + 1 == order.size()) << order[i];
        if (dialogue) {
            for (const char* text : {"firstMessage", "secondMessage_1", "secondMessage_2", "firstButtonText",
                                     "secondButtonText", "thirdButtonText", "fourthButtonText"})
                EXPECT_FALSE(data.value(text, std::string()).empty()) << order[i] << " has no " << text;
        } else {
            ++puzzles;
            EXPECT_FALSE(data.value("tutorialString", std::string()).empty()) << order[i] << " has no hint";
        }
    }
    EXPECT_EQ(puzzles, kPuzzleLevels);
    // back() on an empty list is undefined, so the test has to end here in that case.
    ASSERT_FALSE(order.empty());
    EXPECT_NE(order.back().find("Scene"), std::string::npos) << "the game ends with a dialogue";
}

TEST(LevelSet, EveryFilePassesTheLoadersCheck) {
    std::vector<std::string> args{"check"};
    for (const LevelFile& level : ShippedLevels()) args.push_back(level.path.string());
    const ToolResult result = RunTool(args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    for (const std::string& line : result.lines) EXPECT_TRUE(json::parse(line).at("ok").get<bool>()) << line;
    // One result line per file; the 1 taken off is the leading "check" argument.
    EXPECT_EQ(result.lines.size(), args.size() - 1);
}

// The files are what the level maker writes from its table, reading the maps with the game's own reader.
TEST(LevelSet, TheLevelMakerWritesTheShippedFiles) {
#ifndef WUMPETS_PYTHON
    GTEST_SKIP() << "no Python interpreter was found when configuring";
#else
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path out = fs::temp_directory_path() / ("wumpets-levels-" + std::to_string(::getpid()));
    fs::create_directories(out);
    const ToolResult made =
        testtools::RunTool(WUMPETS_PYTHON, {(fs::path(WUMPETS_LEVELS_DIR) / "make_levels.py").string(),
                                            "--out", out.string(), "--sim", WUMPETS_SIM_BINARY});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        ++files;
        EXPECT_EQ(ReadAll(entry.path()), ReadAll(fs::path(WUMPETS_LEVELS_DIR) / entry.path().filename()))
            << entry.path().filename() << " differs from what the level maker writes";
    }
    // The loop sees only files that were written, so a missing one shows up here alone.
    EXPECT_EQ(files, ShippedLevels().size() + 1) << "every level file and LevelOrder.txt";
    fs::remove_all(out);
#endif
}

// GoogleTest finds this by argument type and prints the stem in messages instead of the struct's
// raw bytes.
void PrintTo(const LevelFile& level, std::ostream* os) {
    *os << level.stem;
}

class EveryPuzzleLevel : public ::testing::TestWithParam<LevelFile> {};

// Carries the solver's answer over into a second run of the tool. Each program becomes --wumpet
// with its two numbers joined by a comma, such as 2,1, followed by its ops; the arguments end with
// --run and the solver's step count.
TEST_P(EveryPuzzleLevel, IsSolvedAndTheSolutionReplaysToAWin) {
    const LevelFile& level = GetParam();
    const ToolResult solved =
        RunTool({"solve", level.path.string(), "--max-steps", kMaxSteps, "--time-limit", kTimeLimit});
    ASSERT_EQ(solved.lines.size(), 1u) << level.stem << ": " << solved.err;
    const json answer = json::parse(solved.lines[0]);
    ASSERT_TRUE(answer.at("solved").get<bool>()) << level.stem << " no longer solves: " << answer.dump();
    EXPECT_EQ(solved.exitCode, 0);
    EXPECT_GT(answer.at("cells").get<int>(), 0) << level.stem << " is won without drawing anything";

    std::vector<std::string> args{"edit", level.path.string()};
    for (const json& program : answer.at("programs")) {
        args.push_back("--wumpet");
        args.push_back(std::to_string(program.at("wumpet")[0].get<int>()) + "," +
                       std::to_string(program.at("wumpet")[1].get<int>()));
        for (const json& op : program.at("ops")) args.push_back(op.get<std::string>());
    }
    const int steps = answer.at("steps");
    args.push_back("--run");
    args.push_back(std::to_string(steps));
    const ToolResult replay = RunTool(args);
    ASSERT_EQ(replay.exitCode, 0) << level.stem << ": " << replay.err;
    ASSERT_FALSE(replay.lines.empty());
    const json last = json::parse(replay.lines.back());
    // The last output line must carry the solver's own step count, so a replay that stops at
    // another step fails even if it wins.
    EXPECT_EQ(last.at("step"), steps) << level.stem;
    EXPECT_TRUE(last.at("won").get<bool>()) << level.stem << ": the solution does not replay to a win";
}

// The levels are read when the tests are registered, before any of them runs, and each file stem
// becomes part of a test name. GoogleTest takes only letters, digits and underscores there, so
// level files have to be named accordingly.
INSTANTIATE_TEST_SUITE_P(Shipped, EveryPuzzleLevel, ::testing::ValuesIn(PuzzleLevels()),
                         [](const ::testing::TestParamInfo<LevelFile>& param) { return param.param.stem; });

}  // namespace
