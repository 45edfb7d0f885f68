// The whole game played as a child would, in one scripted run on the headless backend: from the title of
// a fresh install through every level in play order to the end scene; then a second start with the same
// data finds everything beaten and the certificate open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "puzzle/data/LevelData.h"
#include "tests/common/ToolRun.h"
#include "tests/editing/SolutionScript.h"
#include "tests/menus/screens/WholeGameScript.h"

namespace {

namespace fs = std::filesystem;

testtools::ToolResult Play(const fs::path& dir, const std::string& name, const std::string& script,
                           const std::vector<std::string>& extra = {}) {
    const fs::path file = dir / (name + ".script");
    // The unnamed stream closes at the end of this statement, so the whole script is written out
    // before the game starts.
    std::ofstream(file) << script;
    // Runs given the same dir share its data folder, so a later run starts from what an earlier
    // one saved.
    std::vector<std::string> args = {"--headless", "--data-dir", (dir / "data").string(), "--script",
                                     file.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return testtools::RunTool(WUMPETS_GAME_BINARY, args);
}

TEST(WholeGame, EveryLevelInOrderThenTheNextStartFindsItAllBeaten) {
    const wholegame::Game game = wholegame::PlanTheGame(WUMPETS_LEVELS_DIR);
    ASSERT_EQ(game.planned.size(), 48u);
    const fs::path dir = fs::temp_directory_path() / ("wumpets-wholegame-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");

    const std::string everything = wholegame::PlayEverything(game.planned);
    const testtools::ToolResult first = Play(dir, "everything", everything);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.err.find("WinScreen plays its closing sequence"), std::string::npos) << first.err;

    std::string again = "wait 1.2\nexpect-scene LevelChooser\nexpect-pref HighestLevel 36\n";
    for (const auto& planned : game.planned)
        again += "expect-pref \"" + planned.level->mapName + "-Status\" beaten\n";
    again +=
        "press PlayButton\nexpect-active LevelButton_47\npress CertificateButton\nwait 1.0\n"
        "expect-scene Certificate\nexpect-text \"level 36\"\ntype NameInput \"Ana Lucía\"\nexpect-text \"Ana "
        "Lucía\"\n"
        "press MenuButton\nwait 1.2\nexpect-scene LevelChooser\nexpect-active PlayButton\n"
        // Back from a level lands on the grid, not the title.
        "press PlayButton\npress LevelButton_5\nwait 0.7\nexpect-scene PlayLevel\nwait 4\npress BackButton\n"
        "wait 0.8\nexpect-scene LevelChooser\nexpect-active LevelButton_0\n";
    const testtools::ToolResult second = Play(dir, "again", again);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    fs::remove_all(dir);
}

// The same game with the keyboard alone, and with a gamepad alone: not one touch, every control reached
// through the focus and every path drawn with the grid cursor.
class WholeGameWithout : public ::testing::TestWithParam<touchplay::InputKind> {};

TEST_P(WholeGameWithout, EveryLevelInOrder) {
    const touchplay::InputKind input = GetParam();
    const wholegame::Game game = wholegame::PlanTheGame(WUMPETS_LEVELS_DIR, input);
    ASSERT_FALSE(HasFailure()) << "every level's solution must be playable this way";
    ASSERT_FALSE(game.planned.empty());
    const std::string everything = wholegame::PlayEverything(game.planned, input);
    std::istringstream lines(everything);
    for (std::string line; std::getline(lines, line);) {
        const std::string verb = line.substr(0, line.find(' '));
        for (const char* touch : {"tap", "tap-tile", "drag-tiles", "hold-tile", "press", "type"})
            ASSERT_NE(verb, touch) << "a touch in a run without one: " << line;
        const bool padVerb = verb == "pad" || verb == "hold-pad";
        const bool keyVerb = verb == "key" || verb == "hold-key";
        ASSERT_FALSE(input == touchplay::InputKind::Pad ? keyVerb : padVerb) << line;
    }
    const char* kind = input == touchplay::InputKind::Pad ? "pad" : "keys";
    const fs::path dir = fs::temp_directory_path() /
                         ("wumpets-wholegame-" + std::string(kind) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const testtools::ToolResult run = Play(dir, kind, everything);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("WinScreen plays its closing sequence"), std::string::npos) << run.err;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(KeysAndPad, WholeGameWithout,
                         ::testing::Values(touchplay::InputKind::Keys, touchplay::InputKind::Pad),
                         [](const ::testing::TestParamInfo<touchplay::InputKind>& param) {
                             return param.param == touchplay::InputKind::Pad ? std::string("PadOnly")
                                                                             : std::string("KeysOnly");
                         });

}  // namespace
