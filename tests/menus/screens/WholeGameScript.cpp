#include "tests/menus/screens/WholeGameScript.h"

#include "level/data/LevelData.h"

namespace wholegame {

namespace {
// From the press that changes scenes (a level button: load after 0.6 s; the win panel's next button and
// the end of a dialogue: after 0.5 s) to the new scene's start, with a frame or two to spare.
constexpr const char* kSceneChange = "wait 0.7\n";
}  // namespace

std::string PlayEverything(const std::vector<PlannedLevel>& levels) {
    std::string script =
        "# The whole game from a fresh install\n"
        "wait 1.2\nexpect-scene LevelChooser\npress PlayButton\npress LevelButton_0\n";
    script += kSceneChange;
    bool afterPuzzle = false;
    for (const PlannedLevel& planned : levels) {
        if (afterPuzzle) script += std::string("press NextButton\n") + kSceneChange;
        script += "expect-scene PlayLevel\n";
        if (planned.level->showAffirmationOnWin) {
            // The first answer, then the second (which always closes the dialogue); each is heard on its
            // first tap and chosen on its second.
            script += "# " + planned.level->mapName +
                      "\nwait 1.5\npress Response1Button\npress Response1Button\nwait 1.5\n"
                      "press Response2Button\npress Response2Button\n";
            script += kSceneChange;
            afterPuzzle = false;
        } else {
            script += planned.winScript;
            afterPuzzle = true;
        }
    }
    // The end scene's closing sequence, then its menu button back to the title.
    script +=
        "wait 0.5\nexpect-scene WinScreen\nwait 5\npress MenuButton\nwait 2.3\nexpect-scene LevelChooser\n"
        "expect-active PlayButton\n";
    return script;
}

}  // namespace wholegame
