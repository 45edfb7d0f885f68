/*
 * Checks how solver output becomes a touch script, on one small meadow built afresh for each
 * conversion. Program fragments written as JSON are wrapped into a solved line and handed to the
 * converter, and the script that comes back is stripped to its commands and compared gesture by
 * gesture. A second table feeds in programs that break a rule of the grid or the editor and looks
 * for the reason in the error text. No game runs here, so a failure points at the planning and not
 * at playback.
 */
#include "tests/editing/SolutionScript.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "puzzle/data/TextMap.h"

namespace {

// A 4 x 4 meadow: happy Wumpets on (0, 0) and (0, 3), a sad one on (3, 3), a tree on (2, 1); drop and split
// points allowed.
level::LevelData Meadow() {
    // Rows count from the bottom and columns from the right: the S, top left, is (3, 3), and the T
    // in the second line is (2, 1). So north adds one to the first number and west adds one to the
    // second.
    level::LevelData level;
    std::string error;
    // A helper that returns a value cannot use ASSERT, so a map that fails to parse marks the test
    // failed and still returns a level.
    EXPECT_TRUE(level::ReadTextMap({"S . . .", ". . T .", ". . . .", "W . . W"}, level, error)) << error;
    level.mapName = "Meadow";
    level.allowDropNodes = true;
    level.allowSplitNodes = true;
    return level;
}

std::vector<std::string> Lines(const std::string& script) {
    std::vector<std::string> lines;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

touchplay::Conversion Convert(const std::string& programs) {
    return touchplay::SolutionToScript(Meadow(),
                                       R"({"solved":true,"steps":7,"programs":[)" + programs + "]}");
}

TEST(SolutionScriptTest, GesturesFollowWhatTheInputControllerWouldDo) {
    struct Case {
        const char* name;
        const char* programs;
        std::vector<std::string> gestures;  // between the start's wait and the press on Play
    };
    // Moves in a row merge into one drag, so north twice from 0,0 gives "0,0 1,0 2,0". The
    // 1.300000 is the default holdSeconds of ScriptNames.
    const Case cases[] = {
        {"moves drag from the cursor, a node is held and pressed, a second Wumpet comes after a deselect",
         R"({"wumpet":[0,0],"ops":["move:north","move:north","type:Drop@1,0"]},)"
         R"({"wumpet":[0,3],"ops":["move:east"]})",
         {"tap-tile 0 0", "drag-tiles 0,0 1,0 2,0", "hold-tile 1 0 1.300000", "press DropNodeButton",
          "wait 0.3", "press DeselectButton", "tap-tile 0 3", "drag-tiles 0,3 0,2"}},
        {"a cursor far from the split point is tapped",
         R"({"wumpet":[0,0],"ops":["move:north","move:north","move:north","type:Split@1,0","cursor@3,0",)"
         R"("move:west"]})",
         {"tap-tile 0 0", "drag-tiles 0,0 1,0 2,0 3,0", "hold-tile 1 0 1.300000", "press SplitNodeButton",
          "wait 0.3", "tap-tile 3 0", "drag-tiles 3,0 3,1"}},
        {"a cursor next to the split point: a tap would press an arrow, so the Wumpet is selected afresh",
         R"({"wumpet":[0,0],"ops":["move:north","move:north","type:Split@1,0","cursor@2,0","move:north"]})",
         {"tap-tile 0 0", "drag-tiles 0,0 1,0 2,0", "hold-tile 1 0 1.300000", "press SplitNodeButton",
          "wait 0.3", "press DeselectButton", "tap-tile 0 0", "drag-tiles 2,0 3,0"}},
        {"the split branch is drawn from the split point",
         R"({"wumpet":[0,0],"ops":["move:north","move:north","type:Split@1,0","cursor@1,0","move:west"]})",
         {"tap-tile 0 0", "drag-tiles 0,0 1,0 2,0", "hold-tile 1 0 1.300000", "press SplitNodeButton",
          "wait 0.3", "drag-tiles 1,0 1,1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const touchplay::Conversion conversion = Convert(c.programs);
        ASSERT_TRUE(conversion.ok) << conversion.error;
        std::vector<std::string> lines = Lines(conversion.script);
        // The four are the opening wait, the press on Play, the line after it and the final
        // expectation. Stopping here on a shorter script keeps the iterator arithmetic below
        // within the vector.
        ASSERT_GE(lines.size(), c.gestures.size() + 4);
        EXPECT_EQ(lines.front(), "wait 4.5");
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end() - 3), c.gestures);
        EXPECT_EQ(lines[lines.size() - 3], "press PlayButton");
        EXPECT_EQ(lines.back(), "expect-pref \"Meadow-Status\" beaten");
    }
}

TEST(SolutionScriptTest, SolutionsNoTouchCanDrawAreRefusedWithTheReason) {
    struct Case {
        const char* programs;
        const char* reason;
    };
    // On this map east of 0,0 is off the grid, west of 2,0 is the tree, 3,3 holds the sad Wumpet
    // and 1,1 nobody.
    const Case cases[] = {
        {R"({"wumpet":[0,0],"ops":["move:north","type:Drop@0,0"]})", "opens the Wumpet's menus"},
        {R"({"wumpet":[3,3],"ops":["move:south"]})", "no happy Wumpet starts on 3,3"},
        {R"({"wumpet":[1,1],"ops":["move:north"]})", "no happy Wumpet starts on 1,1"},
        {R"({"wumpet":[0,0],"ops":["move:north","move:south"]})", "does not offer"},
        {R"({"wumpet":[0,0],"ops":["move:east"]})", "the grid refuses"},
        {R"({"wumpet":[0,0],"ops":["move:north","move:north","move:west"]})", "the grid refuses"},
        {R"({"wumpet":[0,0],"ops":["type:Stop@0,1"]})", "offers no Stop"},
        {R"({"wumpet":[0,0],"ops":["likes:fire=0"]})", "no fire toggle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.programs);
        const touchplay::Conversion conversion = Convert(c.programs);
        EXPECT_FALSE(conversion.ok);
        // The reason is matched as a part of the message, so the wording around it may change.
        EXPECT_NE(conversion.error.find(c.reason), std::string::npos) << conversion.error;
    }
    EXPECT_FALSE(touchplay::SolutionToScript(Meadow(), "not json").ok);
    EXPECT_FALSE(touchplay::SolutionToScript(Meadow(), R"({"solved":false,"reason":"too hard"})").ok);
}

}  // namespace
