/*
 * Builds small levels from text maps, runs them through LevelLoader and inspects the objects that
 * come out: tile names and places, block shapes, trees, the camera and logged errors. The fixture
 * registers templates and textures first, then Load registers a level and has the loader fetch it
 * by name. Tiles are looked up in the scene hierarchy by TileAt, which also supplies the heights
 * that TileGrid gives to the scenery. MapEdges is a plain function and is tested without the
 * engine.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "level/gen/LevelLoader.h"
#include "level/tiles/MapTileMono.h"
#include "level/tiles/VertHandler.h"
#include "scenes/playlevel/LevelTemplates.h"
#include "tests/level/play/LevelFixtures.h"
#include "world/view/ILevelGrid.h"

namespace level {
namespace {

using engine::Vector3;
using testing::MakeLevel;

// Finds a tile by its path in the hierarchy: TileAt(3, 1) looks for "LevelBase/Row 3/3,1". The
// answer is null when no such object exists, so callers check it before use.
MapTileMono* TileAt(int x, int y) {
    engine::GameObject* found = engine::GameObject::Find("LevelBase/Row " + std::to_string(x) + "/" +
                                                         std::to_string(x) + "," + std::to_string(y));
    return found != nullptr ? found->GetComponent<MapTileMono>() : nullptr;
}

// Answers the scenery's one question from the generated tiles.
class TileGrid : public engine::Component, public world::ILevelGrid {
public:
    Vector3 GetAboveTilePositionFromCoord(int32_t x, int32_t y) const override {
        MapTileMono* tile = TileAt(x, y);
        return tile != nullptr ? tile->GetHeightAboveTile() : Vector3::zero;
    }
    // Only tile heights come from real data here. The tile type, ground counterpart and level base
    // are empty answers, so code that depends on them needs another grid.
    std::optional<TileType> GetMapTileType(int32_t, int32_t) const override { return std::nullopt; }
    Assets::Scripts::WumpetCommon::IGameWorldThing<Assets::Scripts::WumpetCommon::ThingTypes::GroundState>*
    LinkGroundCounterpart(Assets::Scripts::WumpetCommon::IWumpetWorldThing<
                          Assets::Scripts::WumpetCommon::ThingTypes::GroundState>&) override {
        return nullptr;
    }
    engine::Transform* LevelBase() const override { return nullptr; }
};

class LevelGenTest : public engine::testing::HeadlessFixture {
protected:
    LevelGenTest() {
        // Registration has to come before the LoadTemplate calls below, which look the templates
        // up by key.
        scenes::playlevel::RegisterLevelTemplates();
        testing::RegisterGroundTextures();
        engine::GameObject::Create("GameManager")->AddComponent<TileGrid>();
        loader = Add<LevelLoader>(engine::GameObject::Create("LevelLoader"));
        loader->tileTemplate = engine::Resources::LoadTemplate(scenes::playlevel::kTileTemplate);
        loader->treeTemplate = engine::Resources::LoadTemplate(scenes::playlevel::kTreeTemplate);
        loader->waterVerts = scenes::playlevel::WaterBlockVerts();
    }

    // The loader receives only a name, so the level must be registered before it is asked for. A
    // failed load shows as null, which the tests assert against before they touch any tile.
    std::shared_ptr<LevelData> Load(const std::shared_ptr<LevelData>& level) {
        testing::RegisterLevel(level);
        return loader->LoadLevelData(level->mapName);
    }

    LevelLoader* loader = nullptr;
};

TEST_F(LevelGenTest, RowsAndTilesAreNamedAndPlacedByCell) {
    // In the text map x counts the strings and y the cells within one. Four strings of two cells
    // give four rows with two children each, eight tiles in all, and (3, 1) as the last corner.
    ASSERT_NE(Load(MakeLevel("grid", {". .", ". .", ". .", ". ."})), nullptr);
    engine::GameObject* base = engine::GameObject::Find("LevelBase");
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(base->transform().childCount(), 4);
    for (int x = 0; x < 4; ++x) {
        engine::Transform* row = base->transform().GetChild(x);
        EXPECT_EQ(row->gameObject().name, "Row " + std::to_string(x));
        EXPECT_EQ(row->childCount(), 2);
    }
    MapTileMono* corner = TileAt(3, 1);
    ASSERT_NE(corner, nullptr);
    // Cell (x, y) stands at world (x, 0, y): the map's second coordinate runs along z, not up.
    EXPECT_EQ(corner->transform().position(), Vector3(3.0f, 0.0f, 1.0f));
    EXPECT_TRUE(corner->CompareTag("Tile"));
    EXPECT_EQ(corner->tileData.coords, (std::array<int32_t, 2>{3, 1}));
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Tile").size(), 8u);
}

TEST(MapEdgesTest, EdgesFollowTheGridBorder) {
    struct Case {
        int x, y, width, height;
        std::array<bool, 4> edges;
    };
    // Cell (3, 1) of a 4 by 2 grid touches both far borders and sets entries 0 and 3; cell (0, 0)
    // touches both near ones and sets 1 and 2. A single cell touches all four, and the middle of a
    // 3 by 3 grid none.
    const Case cases[] = {
        {3, 1, 4, 2, {true, false, false, true}},
        {0, 0, 4, 2, {false, true, true, false}},
        {0, 0, 1, 1, {true, true, true, true}},
        {1, 1, 3, 3, {false, false, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapEdges(c.x, c.y, c.width, c.height), c.edges) << c.x << "," << c.y;
}

TEST_F(LevelGenTest, WaterGroundTakesTheBasinWhileItsPathLayerFollowsItsOwnShape) {
    auto level = MakeLevel("water", {"~ ."});
    std::vector<Vector3f> hill;
    // Only vertices above zero move, up or down to 0.8. The base of the block stays put, so the
    // shape differs from the plain one at the top alone.
    for (const Vector3f& v : UndeformedBlockVerts())
        hill.push_back(v.y > 0.0f ? Vector3f{v.x, 0.8f, v.z} : v);
    level->map().At(0, 1)->verts = hill;
    ASSERT_NE(Load(level), nullptr);
    MapTileMono* water = TileAt(0, 1);
    ASSERT_NE(water, nullptr);
    const auto& groundVerts = water->groundCube->GetComponent<VertHandler>()->verts;
    const auto& pathVerts = water->programmingCube->GetComponent<VertHandler>()->verts;
    EXPECT_EQ(groundVerts, scenes::playlevel::WaterBlockVerts());
    EXPECT_FLOAT_EQ(pathVerts[20].y, 0.8f);
    EXPECT_TRUE(water->waterCube->activeSelf());
}

TEST_F(LevelGenTest, TreesStandOnTheirTilesWhateverTheTileType) {
    auto level = MakeLevel("trees", {"FT ~ .", ". . T"});
    ASSERT_NE(Load(level), nullptr);
    // Scenery is a separate step that follows the load, because the trees take their height from
    // tiles that must already exist.
    loader->GenerateScenery();
    std::vector<Vector3> trees;
    engine::Transform& base = loader->levelBase->transform();
    for (int i = 0; i < base.childCount(); ++i) {
        // Trees are direct children of the level base, beside the row objects, so they are picked
        // out by name. They come in map order: cell (0, 0) first, then cell (1, 2).
        if (base.GetChild(i)->gameObject().name == "Tree") trees.push_back(base.GetChild(i)->position());
    }
    ASSERT_EQ(trees.size(), 2u);
    EXPECT_EQ(trees[0], Vector3(0.0f, 0.6f, 0.0f));
    EXPECT_EQ(trees[1], Vector3(1.0f, 0.6f, 2.0f));
}

TEST_F(LevelGenTest, CameraMovesOnlyForAGivenPosition) {
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<engine::Camera>();
    // The camera starts away from the origin, so a load that wrote a default position would be
    // noticed.
    cameraObject->transform().SetPosition({1.0f, 2.0f, 3.0f});
    ASSERT_NE(Load(MakeLevel("still", {". ."})), nullptr);
    EXPECT_EQ(cameraObject->transform().position(), Vector3(1.0f, 2.0f, 3.0f));
    auto moved = MakeLevel("moved", {". ."});
    moved->camPos = {4.0f, 9.0f, -2.0f};
    ASSERT_NE(Load(moved), nullptr);
    EXPECT_EQ(cameraObject->transform().position(), Vector3(4.0f, 9.0f, -2.0f));
}

TEST_F(LevelGenTest, AMissingLevelIsLoggedOnceAndGeneratesNothing) {
    testing::RegisterLevel(MakeLevel("present", {". ."}));
    engine::ScopedLogCapture log;
    // Names are case-sensitive: "present" is registered and "Present" is asked for. The loader is
    // called directly because the fixture's Load would register the level first.
    EXPECT_EQ(loader->LoadLevelData("Present"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Present"));
    EXPECT_EQ(engine::GameObject::Find("LevelBase"), nullptr);
}

TEST_F(LevelGenTest, MissingContentIsLoggedOncePerProblem) {
    // The fixture puts one texture in each ground set, so removing this entry leaves the
    // DarkGround set with nothing to offer.
    engine::Resources::Unregister<engine::Texture2D>("GroundTextures/DarkGround/00");
    auto level = MakeLevel("dark", {". . .", ". . ."});
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 3; ++y) level->map().At(x, y)->tileTexture = TileTexture::DarkGround;
    {
        engine::ScopedLogCapture log;
        ASSERT_NE(Load(level), nullptr);
        // All six tiles want the missing texture, yet the problem is logged once, and the tiles
        // are still built, with no main texture.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains("DarkGround"));
        EXPECT_EQ(TileAt(1, 2)->groundMeshRenderer->material()->mainTexture(), nullptr);
    }
    // The first capture ended with its block, so this one counts from zero.
    engine::ScopedLogCapture log;
    loader->tileTemplate.reset();
    loader->treeTemplate.reset();
    // The map contains a tree so that both missing templates are needed. Four tiles and one tree
    // then give two errors, one per template, and the load still answers a level.
    ASSERT_NE(Load(MakeLevel("bare", {". .", ". T"})), nullptr);
    loader->GenerateScenery();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

}  // namespace
}  // namespace level
