// The verbs that know the level's tiles, on the script board's 3 x 3 tiles: each one's touches, its
// failures, and its argument checks.
#include "level/script/TileVerbs.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/script/ScriptRunner.h"
#include "tests/engine/script/ScriptBoard.h"

namespace level {
namespace {

using engine::script::ParseScript;
using engine::script::RunScript;
using engine::script::ScriptResult;
using engine::script::testing::g_seen;
using engine::script::testing::Happened;
using engine::script::testing::Seen;

class TileVerbsTest : public engine::script::testing::ScriptBoard {
protected:
    // Runs anew for each test, so registering the same verbs repeatedly has to be allowed.
    TileVerbsTest() { RegisterTileVerbs(); }
};

// Each row holds a label, a script, the error text expected of it and a check on the touches left
// in g_seen. In the last row 0,0 exists and 0,9 does not, yet nothing was touched: a drag finds
// all its tiles before the first touch begins.
TEST_F(TileVerbsTest, EachVerbDoesWhatItSays) {
    ExpectEach({
        {"tap-tile", "tap-tile 1 2", "",
         [](double, std::int64_t) {
             EXPECT_EQ(Happened(0), "Began 1,2");
             EXPECT_EQ(Happened(1), "Ended 1,2");
         }},
        {"drag-tiles", "drag-tiles 0,0 1,0 2,0", "",
         [](double, std::int64_t) {
             EXPECT_EQ(Happened(0), "Began 0,0");
             // Looked for anywhere in the list, since a drag may report more moves than the one
             // over the middle tile.
             EXPECT_TRUE(std::any_of(g_seen.begin(), g_seen.end(),
                                     [](const Seen& s) { return s.what == "Moved 1,0"; }));
             EXPECT_EQ(g_seen.back().what, "Ended 2,0");
         }},
        {"hold-tile", "hold-tile 2 2 0.5", "",
         [](double, std::int64_t) {
             ASSERT_EQ(g_seen.size(), 2u);
             EXPECT_EQ(Happened(0), "Began 2,2");
             EXPECT_EQ(Happened(1), "Ended 2,2");
             // The margin of 1e-9 absorbs rounding when the two times are subtracted.
             EXPECT_GE(g_seen[1].at - g_seen[0].at, 0.5 - 1e-9);
         }},
        {"tap-tile fails without the tile", "tap-tile 7 7",
         "fixture.script:1: tap-tile 7 7: no active tile named \"7,7\" tagged \"Tile\" in scene \"Board\"",
         kNothingMore},
        {"drag-tiles fails on any missing tile", "drag-tiles 0,0 0,9",
         "fixture.script:1: drag-tiles 0,0 0,9: no active tile named \"0,9\" tagged \"Tile\" in scene "
         "\"Board\"",
         [](double, std::int64_t) { EXPECT_TRUE(g_seen.empty()); }},
    });
}

TEST_F(TileVerbsTest, TheFirstFailingLineEndsTheRunAndLaterLinesNeverRun) {
    const char* script =
        "# a comment line, then a blank one\n"
        "\n"
        "tap-tile 1 1   # on the centre tile\n"
        "expect-scene Second\n"
        "key W\n";
    const ScriptResult result = RunScript(Runtime(), script, "board.script");
    EXPECT_TRUE(result.failed());
    EXPECT_EQ(result.line, 4);
    EXPECT_EQ(result.message, "board.script:4: expect-scene Second: the active scene is \"Board\"");
    EXPECT_EQ(Happened(0), "Began 1,1");
    EXPECT_EQ(g_seen.size(), 2u);  // no key press
}

// Only parses, so it needs no board and registers the verbs itself. The number and form of the
// arguments are checked at this stage, but not whether a tile exists: 2,3 passes here although it
// lies outside the board's 3 x 3 tiles.
TEST(TileVerbsParseTest, LinesAreCheckedBeforeAnythingRuns) {
    RegisterTileVerbs();
    struct Case {
        const char* text;
        const char* error;  // empty: parses
    };
    const std::vector<Case> cases{
        {"tap-tile 2 3\ndrag-tiles 2,3 2,4 2,5\nhold-tile 2 3 1.2\nwait 0.25", ""},
        {"\n\ntap-tile 1", "line 3: tap-tile takes 2 arguments (tap-tile X Y), not 1"},
        {"drag-tiles 1,1", "line 1: drag-tiles takes 2 or more arguments (drag-tiles X,Y X,Y ...), not 1"},
        {"drag-tiles 1,1 2;2", "line 1: drag-tiles: \"2;2\" is not a tile X,Y (drag-tiles X,Y X,Y ...)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseScript(c.text).error, c.error);
    }
}

}  // namespace
}  // namespace level
