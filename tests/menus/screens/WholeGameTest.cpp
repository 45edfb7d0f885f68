// The whole game played as a child would, in one scripted run on the headless backend: from the title of
// a fresh install through every level in play order to the end scene; then a second start with the same
// data finds everything beaten and the certificate open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "level/data/LevelData.h"
#include "level/data/LevelFile.h"
#include "menus/screens/LevelList.h"
#include "puzzle/solver/SolveCommand.h"
#include "tests/common/ToolRun.h"
#include "tests/editing/SolutionScript.h"
#include "tests/menus/screens/WholeGameScript.h"

namespace {

namespace fs = std::filesystem;

struct Game {
    std::vector<std::unique_ptr<level::LevelData>> levels;
    std::vector<wholegame::PlannedLevel> planned;
};

// The shipped levels in play order, each puzzle level with its win drawn by touch from the solver.
Game PlanTheGame() {
    Game game;
    std::vector<std::unique_ptr<level::LevelData>> all;
    std::map<std::string, std::string> scripts;
    for (const auto& entry : fs::directory_iterator(WUMPETS_LEVELS_DIR)) {
        if (entry.path().extension() != ".json") continue;
        auto data = std::make_unique<level::LevelData>();
        std::string error;
        EXPECT_TRUE(level::LoadLevelFile(entry.path().string(), *data, error)) << error;
        if (data->showAffirmationOnWin) {
            all.push_back(std::move(data));
            continue;
        }
        std::ostringstream out, err;
        solver::SolveMain({"solve", entry.path().string()}, out, err);
        const touchplay::Conversion conversion = touchplay::SolutionToScript(*data, out.str());
        EXPECT_TRUE(conversion.ok) << data->mapName << ": " << conversion.error;
        scripts[data->mapName] = conversion.script;
        all.push_back(std::move(data));
    }
    const std::string order = testtools::ReadAll(fs::path(WUMPETS_LEVELS_DIR) / "LevelOrder.txt");
    for (const std::string& name : menus::ParseLevelOrder(order)) {
        for (auto& level : all) {
            if (!level || level->mapName != name) continue;
            game.planned.push_back({level.get(), scripts[name]});
            game.levels.push_back(std::move(level));
            break;
        }
    }
    return game;
}

testtools::ToolResult Play(const fs::path& dir, const std::string& name, const std::string& script,
                           const std::vector<std::string>& extra = {}) {
    const fs::path file = dir / (name + ".script");
    std::ofstream(file) << script;
    std::vector<std::string> args = {"--headless", "--data-dir", (dir / "data").string(), "--script",
                                     file.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return testtools::RunTool(WUMPETS_GAME_BINARY, args);
}

TEST(WholeGame, EveryLevelInOrderThenTheNextStartFindsItAllBeaten) {
    const Game game = PlanTheGame();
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

}  // namespace
