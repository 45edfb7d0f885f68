/*
 * Checks how the list of levels is built from a play order text and registered level data, and how
 * the grid that shows them chooses its columns. The fixture registers three levels, and each of
 * its tests sets or leaves out the order text before calling LoadLevelFiles. The parser and the
 * grid fit take plain values, so they are tested without the fixture.
 */
#include "menus/screens/LevelList.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "menus/screens/LevelGridFit.h"
#include "puzzle/data/LevelData.h"

namespace menus {
namespace {

using engine::Resources;

class LevelListTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [asset, name] : std::vector<std::pair<std::string, std::string>>{
                 {"L01_One", "One"}, {"L02_Two", "Two"}, {"Scene01_Hi", "Scene 1 - Hi"}}) {
            auto data = std::make_shared<level::LevelData>();
            data->mapName = name;
            Resources::Register<level::LevelData>("MapFiles/" + asset, data);
        }
    }
    // The registry is shared by the whole program, so levels left in it would turn up in later
    // tests.
    void TearDown() override { Resources::UnloadAll(); }

    static void Order(const std::string& text) {
        Resources::Register("MapFiles/LevelOrder", std::make_shared<engine::TextAsset>("LevelOrder", text));
    }
    static std::vector<std::string> Names(const std::vector<LevelFile>& files) {
        std::vector<std::string> names;
        for (const LevelFile& file : files) names.push_back(file.assetName + ":" + file.data->mapName);
        return names;
    }
};

// A carriage return is trimmed like a space, while spaces inside a name are kept.
TEST(ParseLevelOrderTest, SkipsCommentsAndBlanksAndTrims) {
    EXPECT_EQ(ParseLevelOrder("# order\nOne\r\n\n  Two words  \n#Two\nLast"),
              (std::vector<std::string>{"One", "Two words", "Last"}));
    EXPECT_TRUE(ParseLevelOrder("").empty());
}

TEST_F(LevelListTest, FollowsThePlayOrderAndSkipsUnknownNames) {
    // The order lists map names, not asset names. An unknown one is logged and passed over, and
    // the names after it still count.
    Order("Two\nScene 1 - Hi\nMissing\nOne\n");
    engine::ScopedLogCapture log;
    EXPECT_EQ(Names(LoadLevelFiles()),
              (std::vector<std::string>{"L02_Two:Two", "Scene01_Hi:Scene 1 - Hi", "L01_One:One"}));
    EXPECT_TRUE(log.Contains("Missing"));
}

TEST_F(LevelListTest, WithoutAUsableOrderEveryLevelIsOfferedInFileOrder) {
    const std::vector<std::string> everything = {"L01_One:One", "L02_Two:Two", "Scene01_Hi:Scene 1 - Hi"};
    for (const char* order : {static_cast<const char*>(nullptr), "", "# nothing\n", "Nobody\n"}) {
        SCOPED_TRACE(order ? order : "(missing)");
        // The order from the row before has to go, or the row without any order would not be
        // tested.
        Resources::Unregister<engine::TextAsset>("MapFiles/LevelOrder");
        if (order) Order(order);
        engine::ScopedLogCapture log;
        const std::vector<LevelFile> files = LoadLevelFiles();
        EXPECT_EQ(Names(files), everything);
        // Three files, one of them a dialogue, leave two puzzles.
        EXPECT_EQ(CountPuzzleLevels(files), 2);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    }
}

struct FitCase {
    const char* what;
    engine::Vector2 area;
    int count;
    int columns;
    bool scrolls;
};

TEST(FitGridTest, EveryLevelFitsOrTheGridScrolls) {
    const std::vector<FitCase> cases = {
        {"16:9", {1780.0f, 820.0f}, 48, 12, false},
        {"4:3", {1300.0f, 820.0f}, 48, 8, false},
        {"a few levels stay in one row", {1780.0f, 820.0f}, 3, 3, false},
        {"a small window scrolls", {700.0f, 300.0f}, 48, 4, true},
    };
    for (const FitCase& row : cases) {
        SCOPED_TRACE(row.what);
        const GridFit fit = FitGrid(row.area, row.count, 4, 0.2f, 110.0f, 190.0f);
        EXPECT_EQ(fit.columns, row.columns);
        EXPECT_EQ(fit.scrolls, row.scrolls);
        EXPECT_GE(fit.columns * fit.rows, row.count);
        // The half unit leaves room for float rounding.
        EXPECT_LE(fit.size.x, row.area.x + 0.5f);
        EXPECT_GE(fit.cell, 110.0f);
        EXPECT_LE(fit.cell, 190.0f);
        // A scrolling grid may be taller than its area, but never wider.
        if (!row.scrolls) {
            EXPECT_LE(fit.size.y, row.area.y + 0.5f);
        }
    }
    EXPECT_EQ(FitGrid({1000.0f, 800.0f}, 0, 4, 0.2f, 110.0f, 190.0f).rows, 0);
}

}  // namespace
}  // namespace menus
