/*
 * Checks the drawing form of a map in both directions: text read into a grid, and a grid written
 * to text and read again. A line of text is one x and a cell within it one y, and both count down
 * from the top left corner of the drawing. Reading either fills the grid or leaves it alone and
 * gives a one-line error. The same reader can also fill a whole level, which the last test covers.
 */
#include "puzzle/data/TextMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "puzzle/data/TileKinds.h"

namespace {

using level::MapGrid;
using level::TileObject;
using level::TileType;

// One letter names either a ground or an object, and an object alone stands on Normal ground. With
// two letters the ground comes first, and a dot in second place means no object, so "F." equals
// "F". Shrub and Ignore exist as both ground and object and have separate letters: * and ? for the
// ground, h and i for the object.
TEST(TextMap, ReadsEachCellAsGroundObjectOrBoth) {
    struct Case {
        const char* cell;
        TileType type;
        TileObject object;
    };
    const Case cases[] = {
        {".", TileType::Normal, TileObject::None},      {"W", TileType::Normal, TileObject::Wumpet},
        {"S", TileType::Normal, TileObject::SadWumpet}, {"L", TileType::Normal, TileObject::TheLost},
        {"R", TileType::Normal, TileObject::Rock},      {"T", TileType::Normal, TileObject::Tree},
        {"h", TileType::Normal, TileObject::Shrub},     {"i", TileType::Normal, TileObject::Ignore},
        {"P", TileType::EndPortal, TileObject::None},   {"O", TileType::StartPortal, TileObject::None},
        {"F", TileType::Fire, TileObject::None},        {"~", TileType::Water, TileObject::None},
        {"*", TileType::Shrub, TileObject::None},       {"?", TileType::Ignore, TileObject::None},
        {"~R", TileType::Water, TileObject::Rock},      {"PW", TileType::EndPortal, TileObject::Wumpet},
        {"?W", TileType::Ignore, TileObject::Wumpet},   {"F.", TileType::Fire, TileObject::None},
        {".L", TileType::Normal, TileObject::TheLost},  {"..", TileType::Normal, TileObject::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        MapGrid grid;
        std::string error;
        // This overload takes one string per map line, so a single cell makes a 1 by 1 grid.
        ASSERT_TRUE(level::ReadTextMap(std::vector<std::string>{c.cell}, grid, error)) << error;
        ASSERT_EQ(grid.Width(), 1);
        ASSERT_EQ(grid.Height(), 1);
        EXPECT_EQ(grid.At(0, 0)->tileType, c.type);
        EXPECT_EQ(grid.At(0, 0)->tileObject, c.object);
    }
}

TEST(TextMap, NorthIsUpAndWestIsLeft) {
    MapGrid grid;
    std::string error;
    // Blank lines around the drawing, as a raw string has them, are skipped.
    ASSERT_TRUE(level::ReadTextMap("\n  S  .   F\n\t. . W \n\n", grid, error)) << error;
    // Width counts the lines and Height the cells in a line. The first of the two lines is x = 1
    // and its first cell is y = 2. Runs of blanks and tabs between cells count as one gap.
    ASSERT_EQ(grid.Width(), 2);
    ASSERT_EQ(grid.Height(), 3);
    EXPECT_EQ(grid.At(1, 2)->tileObject, TileObject::SadWumpet) << "top left: the highest x and y";
    EXPECT_EQ(grid.At(1, 0)->tileType, TileType::Fire) << "top right: north-east";
    EXPECT_EQ(grid.At(0, 0)->tileObject, TileObject::Wumpet) << "bottom right";
    EXPECT_EQ(grid.At(0, 2)->tileType, TileType::Normal);
}

TEST(TextMap, RefusesWhatIsNoMapNamingTheLineAndCell) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;  // a part of the one-line error
    };
    const Case cases[] = {
        {"nothing", "", "no lines"},
        {"only blanks", "  \n\t\n", "no lines"},
        {"only white space of other kinds", "\f \n\v\n", "no lines"},
        {"ragged", ". .\n. . .", "map line 2 has 3 cells, the first line 2"},
        {"unknown letter", ". .\n. X", "map line 2, cell 2: \"X\""},
        {"line numbers count blank lines", "\n. .\n\n. Q", "map line 4, cell 2"},
        {"object before ground", "WP", "cell 1: \"WP\""},
        {"two objects", "WR", "\"WR\""},
        {"two grounds", "~F", "\"~F\""},
        {"three letters", "~RW", "\"~RW\""},
        {"cells without blanks", "W.P", "\"W.P\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at 1 by 1 so that a grid cleared or resized by a refused map would show in the
        // width check below.
        MapGrid grid(1, 1);
        std::string error;
        EXPECT_FALSE(level::ReadTextMap(c.text, grid, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(grid.Width(), 1) << "a refused map leaves the grid as it was";
    }
}

TEST(TextMap, EveryKindAndObjectIsWrittenAndReadBack) {
    // One line per tile kind, one cell per object: every pair the tile records can hold.
    const auto kinds = level::TileKinds();
    const auto objects = level::ObjectKinds();
    MapGrid grid(static_cast<int32_t>(kinds.size()), static_cast<int32_t>(objects.size()));
    for (int32_t x = 0; x < grid.Width(); ++x)
        for (int32_t y = 0; y < grid.Height(); ++y) {
            // A cell gets a record of its own; one shared by several cells would end up with the
            // last pair written to it.
            auto tile = std::make_shared<level::MapTile>();
            tile->tileType = kinds[static_cast<size_t>(x)].type;
            tile->tileObject = objects[static_cast<size_t>(y)].object;
            grid.Set(x, y, tile);
        }
    const std::string text = level::WriteTextMap(grid);
    MapGrid read;
    std::string error;
    // The drawing is added to the failure message, since the error alone gives only a line and a
    // cell.
    ASSERT_TRUE(level::ReadTextMap(text, read, error)) << error << "\n" << text;
    ASSERT_EQ(read.Width(), grid.Width());
    ASSERT_EQ(read.Height(), grid.Height());
    for (int32_t x = 0; x < grid.Width(); ++x)
        for (int32_t y = 0; y < grid.Height(); ++y) {
            // Names the pair being compared, because the loop positions say little about which
            // kind and object failed.
            SCOPED_TRACE(std::string(level::ToString(grid.At(x, y)->tileType)) + " " +
                         level::ToString(grid.At(x, y)->tileObject));
            EXPECT_EQ(read.At(x, y)->tileType, grid.At(x, y)->tileType);
            EXPECT_EQ(read.At(x, y)->tileObject, grid.At(x, y)->tileObject);
        }
    // Some pairs have two spellings, such as "F" and "F.", so the writer has to settle on one for
    // this to hold.
    EXPECT_EQ(level::WriteTextMap(read), text);
}

// Only the map is replaced: the name set before the read must survive, while size and stored tiles
// come from the drawing.
TEST(TextMap, ALevelGetsItsGridSizeAndStoredTiles) {
    level::LevelData data;
    data.mapName = "kept";
    std::string error;
    ASSERT_TRUE(level::ReadTextMap({"P . .", "W . L"}, data, error)) << error;
    EXPECT_EQ(data.mapName, "kept");
    EXPECT_EQ(data.Width, 2);
    EXPECT_EQ(data.Height, 3);
    ASSERT_EQ(data._savedMap.size(), 6u);
    // Tile (1, 2) is element 1 * 3 + 2 and the same record as the grid's.
    EXPECT_EQ(data._savedMap[5].get(), data.map().At(1, 2));
    // P is the first cell of the first of two lines, which makes it x = 1 and y = 2.
    EXPECT_EQ(data._savedMap[5]->tileType, TileType::EndPortal);
}

}  // namespace
