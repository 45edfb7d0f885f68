#include "tests/menus/screens/WholeGameScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "menus/screens/LevelList.h"
#include "puzzle/data/LevelData.h"
#include "puzzle/data/LevelFile.h"
#include "puzzle/solver/SolveCommand.h"
#include "tests/common/ToolRun.h"

namespace wholegame {

namespace {
// From the press that changes scenes (a level button: load after 0.6 s; the win panel's next button and
// the end of a dialogue: after 0.5 s) to the new scene's start, with a frame or two to spare.
constexpr const char* kSceneChange = "wait 0.7\n";
}  // namespace

Game PlanTheGame(const std::string& levelsDir, touchplay::InputKind input) {
    namespace fs = std::filesystem;
    Game game;
    std::vector<std::unique_ptr<level::LevelData>> all;
    std::map<std::string, std::string> scripts;
    touchplay::ScriptNames names;
    names.input = input;
    for (const auto& entry : fs::directory_iterator(levelsDir)) {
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
        const touchplay::Conversion conversion = touchplay::SolutionToScript(*data, out.str(), names);
        EXPECT_TRUE(conversion.ok) << data->mapName << ": " << conversion.error;
        scripts[data->mapName] = conversion.script;
        all.push_back(std::move(data));
    }
    const std::string order = testtools::ReadAll(fs::path(levelsDir) / "LevelOrder.txt");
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

namespace {
// What a child presses for each step of the way: a named control by touch, or, with keys or a pad, the
// press of whatever has the focus (each screen's focus starts where the next step is), an arrow to move
// it, and the way back.
struct Way {
    touchplay::InputKind input;
    std::string Press(const std::string& control) const {
        if (input == touchplay::InputKind::Touch) return "press " + control + "\n";
        return input == touchplay::InputKind::Pad ? "pad a\n" : "key Return\n";
    }
    std::string Right() const {
        return input == touchplay::InputKind::Pad ? "pad dpright\n" : "key RightArrow\n";
    }
    bool touch() const { return input == touchplay::InputKind::Touch; }
};
}  // namespace

std::string PlayEverything(const std::vector<PlannedLevel>& levels, touchplay::InputKind input) {
    const Way way{input};
    std::string script = "# The whole game from a fresh install\nwait 1.2\nexpect-scene LevelChooser\n" +
                         way.Press("PlayButton") + way.Press("LevelButton_0");
    script += kSceneChange;
    bool afterPuzzle = false;
    for (const PlannedLevel& planned : levels) {
        // The win panel's buttons pop in after the fanfare; by touch the press waits for them.
        if (afterPuzzle) script += (way.touch() ? "" : "wait 1.5\n") + way.Press("NextButton") + kSceneChange;
        script += "expect-scene PlayLevel\n";
        if (planned.level->showAffirmationOnWin) {
            // The first answer, then the second (which always closes the dialogue); each is heard on its
            // first press and chosen on its second. A press waits for its button by touch; keys wait until
            // both buttons have popped in.
            const std::string turn = way.touch() ? "wait 1.5\n" : "wait 2.5\n";
            script += "# " + planned.level->mapName + "\n" + turn + way.Press("Response1Button") +
                      way.Press("Response1Button") + turn + (way.touch() ? "" : way.Right()) +
                      way.Press("Response2Button") + way.Press("Response2Button");
            script += kSceneChange;
            afterPuzzle = false;
        } else {
            script += planned.winScript;
            afterPuzzle = true;
        }
    }
    // The end scene's closing sequence, then its menu button back to the title.
    script += "wait 0.5\nexpect-scene WinScreen\nwait 5\n" + way.Press("MenuButton") +
              "wait 2.3\nexpect-scene LevelChooser\nexpect-active PlayButton\n";
    return script;
}

}  // namespace wholegame
