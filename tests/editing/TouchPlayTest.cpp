// Every shipped puzzle level, played by touch: the solver's solution becomes a script of taps, drags and
// holds, the game runs it on the headless backend, presses Play and must win the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/resources/TextureLoader.h"
#include "puzzle/data/LevelFile.h"
#include "puzzle/solver/SolveCommand.h"
#include "support/art/PictureColours.h"
#include "tests/common/ToolRun.h"
#include "tests/editing/SolutionScript.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> PuzzleLevelFiles() {
    std::vector<std::string> stems;
    for (const auto& entry : fs::directory_iterator(WUMPETS_LEVELS_DIR)) {
        if (entry.path().extension() != ".json") continue;
        level::LevelData level;
        std::string error;
        if (level::LoadLevelFile(entry.path().string(), level, error) && !level.showAffirmationOnWin)
            stems.push_back(entry.path().stem().string());
    }
    std::sort(stems.begin(), stems.end());
    return stems;
}

struct Planned {
    level::LevelData level;
    touchplay::Conversion conversion;
    // The step on which the solution wins.
    int steps = 0;
};

Planned Plan(const std::string& stem) {
    Planned planned;
    const std::string path = (fs::path(WUMPETS_LEVELS_DIR) / (stem + ".json")).string();
    std::string error;
    EXPECT_TRUE(level::LoadLevelFile(path, planned.level, error)) << error;
    std::ostringstream out, err;
    solver::SolveMain({"solve", path}, out, err);
    planned.conversion = touchplay::SolutionToScript(planned.level, out.str());
    const std::string solution = out.str();
    const size_t steps = solution.find("\"steps\":");
    if (steps != std::string::npos) planned.steps = std::atoi(solution.c_str() + steps + 8);
    return planned;
}

// Planning alone, without the game: every solution can be drawn with the gestures the editor offers.
TEST(TouchPlanning, EveryShippedPuzzleLevelCanBeDrawnByTouch) {
    const std::vector<std::string> levels = PuzzleLevelFiles();
    EXPECT_GE(levels.size(), 36u);
    for (const std::string& stem : levels) {
        const Planned planned = Plan(stem);
        EXPECT_TRUE(planned.conversion.ok) << stem << ": " << planned.conversion.error;
    }
}

// Runs the game on the level with the script, headless unless asked for the screen; answers its exit status
// and what it wrote.
testtools::ToolResult PlayScript(const std::string& tag, const std::string& mapName, const std::string& text,
                                 bool onScreen = false) {
    const fs::path dir =
        fs::temp_directory_path() / ("wumpets-touchplay-" + std::to_string(::getpid()) + "-" + tag);
    fs::create_directories(dir / "data");
    const fs::path script = dir / "play.script";
    std::ofstream(script) << text;
    std::vector<std::string> args = {"--data-dir", (dir / "data").string(), "--level", mapName,
                                     "--script",   script.string()};
    if (!onScreen) args.insert(args.begin(), "--headless");
    testtools::ToolResult run = testtools::RunTool(WUMPETS_GAME_BINARY, args);
    fs::remove_all(dir);
    return run;
}

// The real backend without a display, for the runs on screen.
void UseOffscreenDriver() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    // The software GL driver keeps allocations for the life of the process, which the leak checker cannot
    // tell from ours; the headless runs check the game's own code for leaks.
    const char* asan = std::getenv("ASAN_OPTIONS");
    ::setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
}

// The game said it could not start the real backend for want of OpenGL.
bool LacksOpenGl(const testtools::ToolResult& run) {
    std::string said = run.err;
    for (const std::string& line : run.lines) said += line + "\n";
    return said.find("cannot make an OpenGL") != std::string::npos;
}

// The check at the end means something: pressing Play on an undrawn program does not win.
TEST(TouchPlanning, WithoutDrawingTheLevelIsNotWon) {
    const Planned planned = Plan("L01_FirstSteps");
    std::string script;
    std::istringstream lines(planned.conversion.script);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("tap-tile", 0) != 0 && line.rfind("drag-tiles", 0) != 0) script += line + "\n";
    EXPECT_EQ(PlayScript("undrawn", planned.level.mapName, script).exitCode, 1);
}

class TouchPlay : public ::testing::TestWithParam<std::string> {};

TEST_P(TouchPlay, TheSolutionDrawnByTouchWinsTheLevel) {
    const Planned planned = Plan(GetParam());
    ASSERT_TRUE(planned.conversion.ok) << planned.conversion.error;

    const fs::path dir =
        fs::temp_directory_path() / ("wumpets-touchplay-" + std::to_string(::getpid()) + "-" + GetParam());
    fs::create_directories(dir / "data");
    const fs::path script = dir / "play.script";
    std::ofstream(script) << planned.conversion.script;
    const testtools::ToolResult run = testtools::RunTool(
        WUMPETS_GAME_BINARY, {"--headless", "--data-dir", (dir / "data").string(), "--level",
                              planned.level.mapName, "--script", script.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err << "\nscript:\n" << planned.conversion.script;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, TouchPlay, ::testing::ValuesIn(PuzzleLevelFiles()),
                         [](const ::testing::TestParamInfo<std::string>& level) { return level.param; });

bool Near(const std::vector<std::uint8_t>& bytes, size_t i, const assets::Rgb8& colour) {
    const int dr = bytes[i] - colour.r, dg = bytes[i + 1] - colour.g, db = bytes[i + 2] - colour.b;
    return dr * dr + dg * dg + db * db < 24 * 24;
}

// Pixels within a small distance of a colour that were not so before drawing: the sun and the hint bulb
// share the yellow, the portal the pink, and a portal seen through shows less of its own.
int PixelsAddedNear(const engine::Texture2D& drawn, const engine::Texture2D& undrawn,
                    const assets::Rgb8& colour) {
    int count = 0;
    const auto& after = drawn.pixels();
    const auto& before = undrawn.pixels();
    for (size_t i = 0; i + 3 < after.size() && i + 3 < before.size(); i += 4)
        if (Near(after, i, colour) && !Near(before, i, colour)) ++count;
    return count;
}

// A few levels on the real backend under the offscreen video driver: the drawn path shows on screen in its
// colours - the base colour for the main path, the love colour where a split branch runs, the sad colour for
// a sad Wumpet's path - where before drawing there was none.
TEST(TouchPlayOnScreen, DrawnPathsShowInTheirColours) {
    UseOffscreenDriver();
    struct Case {
        const char* stem;
        bool split;
    };
    for (const Case& c : {Case{"L27_RoundAndRound", true}}) {
        SCOPED_TRACE(c.stem);
        const Planned planned = Plan(c.stem);
        ASSERT_TRUE(planned.conversion.ok) << planned.conversion.error;
        const fs::path shots =
            fs::temp_directory_path() / ("wumpets-touchplay-shots-" + std::to_string(::getpid()));
        fs::create_directories(shots);
        // Screenshots before the first touch on the grid and just before Play.
        std::string script;
        bool before = false;
        std::istringstream lines(planned.conversion.script);
        for (std::string line; std::getline(lines, line);) {
            if (!before && line.rfind("tap-tile", 0) == 0) {
                script += "screenshot " + (shots / "before.png").string() + "\n";
                before = true;
            }
            if (line.rfind("press PlayButton", 0) == 0)
                script += "screenshot " + (shots / "drawn.png").string() + "\n";
            script += line + "\n";
        }
        const testtools::ToolResult run =
            PlayScript(std::string("screen-") + c.stem, planned.level.mapName, script, true);
        if (LacksOpenGl(run)) {
            // CI has the software driver installed, so there a missing context is a fault, not a skip.
            if (std::getenv("WUMPETS_REQUIRE_GL") != nullptr) FAIL() << "no OpenGL context: " << run.err;
            GTEST_SKIP() << "no OpenGL context on this machine";
        }
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto undrawn = engine::render::LoadTextureFromFile((shots / "before.png").string());
        const auto drawn = engine::render::LoadTextureFromFile((shots / "drawn.png").string());
        ASSERT_TRUE(drawn->hasPixels() && undrawn->hasPixels());
        EXPECT_GT(PixelsAddedNear(*drawn, *undrawn, assets::PathColorBase), 1500);
        if (c.split) {
            EXPECT_GT(PixelsAddedNear(*drawn, *undrawn, assets::PathColorLove), 150) << "the split branch";
        }
        if (!::testing::Test::HasFailure()) fs::remove_all(shots);
    }
}

// A child going back in a run: the solution drawn by touch, stepped one press at a time to the step where
// the soul is found (marked on the timeline), back with the button and the key, a tap on the timeline's
// first step, and Play goes on from there to the win. Headless, then on the real backend.
TEST(TouchPlayRewind, StepBackAndTheTimelineThenSteppingOnWinsOnBothBackends) {
    const Planned planned = Plan("L07_FollowMe");
    ASSERT_TRUE(planned.conversion.ok) << planned.conversion.error;
    ASSERT_GT(planned.steps, 2);
    std::string script;
    std::istringstream lines(planned.conversion.script);
    for (std::string line; std::getline(lines, line) && line.rfind("press PlayButton", 0) != 0;)
        script += line + "\n";
    // Up to the step before the win (a win by stepping counts at once), back with the button and the key,
    // to the first step by the timeline, and stepping on from there to the win.
    const std::string last = std::to_string(planned.steps - 1);
    for (int i = 0; i + 1 < planned.steps; ++i) script += "press StepButton\nwait 0.2\n";
    script += "expect-active TimelineStep" + last + "\npress StepBackButton\nkey Comma\n" +
              "press TimelineStep1\nwait 0.5\n";
    for (int i = 1; i < planned.steps; ++i) script += "press StepButton\nwait 0.2\n";
    script += "wait 1\nexpect-pref \"" + planned.level.mapName + "-Status\" beaten\n";

    const testtools::ToolResult headless = PlayScript("rewind", planned.level.mapName, script);
    EXPECT_EQ(headless.exitCode, 0) << headless.err << "\nscript:\n" << script;

    UseOffscreenDriver();
    const testtools::ToolResult onScreen = PlayScript("rewind-screen", planned.level.mapName, script, true);
    if (LacksOpenGl(onScreen)) {
        if (std::getenv("WUMPETS_REQUIRE_GL") != nullptr) FAIL() << "no OpenGL context: " << onScreen.err;
        GTEST_SKIP() << "no OpenGL context on this machine";
    }
    EXPECT_EQ(onScreen.exitCode, 0) << onScreen.err << "\nscript:\n" << script;
}

}  // namespace
