/*
 * Checks how a level's flat tile list and its grid stay one set of records, what a new tile holds,
 * and how the next map is picked from the level names. The grid tests go both ways, from the
 * stored list to the grid and from a grid to the list. The next-map tests work on static
 * GlobalData members, so their fixture fills these before a test and resets them after it.
 */
#include "puzzle/data/LevelData.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "puzzle/data/GlobalData.h"

namespace {

using namespace level;

std::vector<std::shared_ptr<MapTile>> Tiles(size_t count) {
    std::vector<std::shared_ptr<MapTile>> tiles;
    for (size_t i = 0; i < count; ++i) {
        tiles.push_back(std::make_shared<MapTile>(TileTexture::BasicGround, TileType::Normal,
                                                  TileObject::None, static_cast<float>(i)));
    }
    return tiles;
}

// Element x * Height + y holds tile (x, y): with Height 2, tile (2, 1) is 2 * 2 + 1 = 5 and tile
// (1, 0) is 2.
TEST(LevelData, GridIsXMajorAndSharesTheStoredRecords) {
    LevelData data;
    data.Width = 3;
    data.Height = 2;
    data.SetSavedMap(Tiles(6));
    const MapGrid& grid = data.map();
    EXPECT_EQ(grid.At(2, 1), data._savedMap[5].get());
    EXPECT_EQ(grid.At(1, 0), data._savedMap[2].get());
    EXPECT_EQ(&data.map(), &grid);
    // x = 3 is one past the last column, and At has to answer null for it.
    EXPECT_EQ(grid.At(3, 0), nullptr);
    grid.At(2, 1)->tileObject = TileObject::Rock;
    EXPECT_EQ(data.savedMap()[5]->tileObject, TileObject::Rock);
}

TEST(LevelData, WritingTheGridSetsTheSize) {
    LevelData data;
    MapGrid grid(4, 7);
    for (int32_t x = 0; x < 4; ++x) {
        for (int32_t y = 0; y < 7; ++y) grid.Set(x, y, std::make_shared<MapTile>());
    }
    grid.At(3, 6)->tileType = TileType::Fire;
    data.SetMap(grid);
    EXPECT_EQ(data.Width, 4);
    EXPECT_EQ(data.Height, 7);
    ASSERT_EQ(data.savedMap().size(), 28u);
    // The last cell (3, 6) lands at 3 * 7 + 6 = 27.
    EXPECT_EQ(data._savedMap[27]->tileType, TileType::Fire);
}

TEST(MapTile, ConstructorGivesCoordsAndNoFences) {
    const MapTile tile(TileTexture::Ice, TileType::Water, TileObject::Rock, 1.5f);
    EXPECT_EQ(tile.tileTexture, TileTexture::Ice);
    EXPECT_EQ(tile.tileType, TileType::Water);
    EXPECT_EQ(tile.tileObject, TileObject::Rock);
    EXPECT_EQ(tile.coords, (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(tile.fences, (std::array<bool, 4>{}));
    const MapTile plain;
    EXPECT_EQ(plain.tileType, TileType::Normal);
    EXPECT_EQ(plain.tileObject, TileObject::None);
}

// A face takes four corners in a row, so face n starts at 4 * n: left at 4, back at 12, and the
// top fills 20 to 23.
TEST(MapTile, UndeformedBlockFollowsTheFaceOrder) {
    const auto& verts = UndeformedBlockVerts();
    ASSERT_EQ(verts.size(), 24u);
    EXPECT_EQ(verts[0], (Vector3f{-0.5f, -0.5f, 0.5f}));  // bottom starts at p0
    EXPECT_EQ(verts[4], (Vector3f{-0.5f, 0.5f, -0.5f}));  // left starts at p7
    EXPECT_EQ(verts[12], (Vector3f{0.5f, 0.5f, -0.5f}));  // back starts at p6
    EXPECT_EQ(verts[23], (Vector3f{-0.5f, 0.5f, 0.5f}));  // top ends at p4
}

class GlobalDataTest : public testing::Test {
protected:
    void SetUp() override {
        GlobalData::levelNames = {"A", "B", "C"};
        GlobalData::nextMap = "SecondMap";
    }
    void TearDown() override { GlobalData::Reset(); }
};

TEST_F(GlobalDataTest, NextLevelFollowsTheSelectedOne) {
    struct Case {
        const char* selected;
        const char* next;
        int32_t number;
    };
    const Case cases[] = {{"A", "B", 1}, {"B", "C", 2}, {"C", "None", 0}, {"Z", "SecondMap", 0}};
    for (const Case& c : cases) {
        // An unlisted name leaves nextMap alone, so without this line "Z" would still see the
        // "None" that "C" set just before.
        GlobalData::nextMap = "SecondMap";
        GlobalData::mapSelectedInMenu = c.selected;
        EXPECT_EQ(GlobalData::SetNextLevel(), c.number) << c.selected;
        EXPECT_EQ(GlobalData::nextMap, c.next) << c.selected;
        EXPECT_EQ(GlobalData::currentMapNumber, c.number) << c.selected;
    }
}

TEST_F(GlobalDataTest, TheLastOccurrenceOfARepeatedNameDecides) {
    GlobalData::levelNames = {"A", "B", "A", "C", "A"};
    GlobalData::mapSelectedInMenu = "A";
    EXPECT_EQ(GlobalData::SetNextLevel(), 3);  // the match at 2 set C and 3, the last match set only "None"
    EXPECT_EQ(GlobalData::nextMap, "None");
}

TEST_F(GlobalDataTest, EachRuntimeStartsWithTheStartValues) {
    // Selecting "B" makes nextMap "C" and the map number 2, so the start values expected below can
    // only come from the new Runtime.
    GlobalData::mapSelectedInMenu = "B";
    GlobalData::SetNextLevel();
    GlobalData::skipSplash = true;
    GlobalData::currentLevelNumber = 7;
    GlobalData::devKeys = true;
    engine::Runtime runtime(std::make_unique<engine::FixedStepClock>());
    EXPECT_TRUE(GlobalData::levelNames.empty());
    EXPECT_EQ(GlobalData::mapSelectedInMenu, "map1");
    EXPECT_EQ(GlobalData::nextMap, "SecondMap");
    EXPECT_EQ(GlobalData::currentMapNumber, 1);
    EXPECT_FALSE(GlobalData::skipSplash);
    EXPECT_EQ(GlobalData::currentLevelNumber, 0);
    EXPECT_FALSE(GlobalData::devKeys);
}

}  // namespace
