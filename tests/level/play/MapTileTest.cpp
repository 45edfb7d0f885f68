/*
 * Checks one map tile at a time as it comes out of a loaded level: which of its models,
 * waterfalls, fences and overlays are on, and what ground heights it reports. A test describes a
 * small level and hands it to Generate, which loads it and picks the tile out of the scene by
 * path. Map data that shapes the tile is written into the level before that call; later changes go
 * through the tile's own methods. The last test needs no level and drives the block's vertex
 * handler directly.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "level/gen/LevelLoader.h"
#include "level/tiles/MapTileMono.h"
#include "level/tiles/SpriteScaler.h"
#include "level/tiles/VertHandler.h"
#include "scenes/playlevel/LevelTemplates.h"
#include "tests/level/play/LevelFixtures.h"

namespace level {
namespace {

using Assets::Scripts::WumpetCommon::ThingTypes::GroundState;
using Assets::Scripts::WumpetCommon::ThingTypes::GroundTypes;
using engine::Color;
using engine::Vector3;

class MapTileTest : public engine::testing::HeadlessFixture {
protected:
    // The templates are registered first, because LoadTemplate then asks for the tile's by its
    // key.
    MapTileTest() {
        scenes::playlevel::RegisterLevelTemplates();
        testing::RegisterGroundTextures();
        loader = Add<LevelLoader>(engine::GameObject::Create("LevelLoader"));
        loader->tileTemplate = engine::Resources::LoadTemplate(scenes::playlevel::kTileTemplate);
        loader->waterVerts = scenes::playlevel::WaterBlockVerts();
    }

    // Loads the level by its mapName and looks the tile up by its place in the hierarchy: x = 1, y
    // = 0 gives LevelBase/Row 1/1,0. The result is null when no such object exists, so callers
    // assert on it. ASSERT macros return void and cannot be used in this function, hence the
    // EXPECT.
    MapTileMono* Generate(const std::shared_ptr<LevelData>& level, int x, int y) {
        testing::RegisterLevel(level);
        EXPECT_NE(loader->LoadLevelData(level->mapName), nullptr);
        engine::GameObject* found = engine::GameObject::Find("LevelBase/Row " + std::to_string(x) + "/" +
                                                             std::to_string(x) + "," + std::to_string(y));
        return found != nullptr ? found->GetComponent<MapTileMono>() : nullptr;
    }

    // Names the active ones among the seven ground models, in the order listed below. Comparing
    // the whole list catches a model left on as well as one that is missing.
    std::vector<std::string> ActiveModels(MapTileMono& tile) {
        std::vector<std::string> names;
        for (const auto* model : {&tile.waterCube, &tile.waterRockCube, &tile.fireObject, &tile.fireOutObject,
                                  &tile.portalObject, &tile.shrubObject, &tile.shrubBurntObject}) {
            if ((*model)->activeSelf()) names.push_back((*model)->name);
        }
        return names;
    }

    LevelLoader* loader = nullptr;
};

// Rotation 0 shows the north waterfall and 2 the east one, the two sides where this tile meets the
// edge. Rotations 1 and 3 show none, and neither does 7, which lies past the other four values.
TEST_F(MapTileTest, AWaterfallShowsOnlyOnTheEdgeTheWaterRunsTo) {
    struct Case {
        int32_t rotation;
        std::vector<bool> shown;  // north, south, east, west
    };
    // The tile (1, 0) of a 2 x 2 grid lies on the north and east edges.
    const Case cases[] = {{0, {true, false, false, false}},
                          {1, {false, false, false, false}},
                          {2, {false, false, true, false}},
                          {3, {false, false, false, false}},
                          {7, {false, false, false, false}}};
    for (const Case& c : cases) {
        auto level = testing::MakeLevel("falls" + std::to_string(c.rotation), {". ~", ". ."});
        level->map().At(1, 0)->waterRotation = c.rotation;
        MapTileMono* tile = Generate(level, 1, 0);
        ASSERT_NE(tile, nullptr);
        const std::vector<bool> shown = {
            tile->waterfall_North->activeSelf(), tile->waterfall_South->activeSelf(),
            tile->waterfall_East->activeSelf(), tile->waterfall_West->activeSelf()};
        EXPECT_EQ(shown, c.shown) << "waterRotation " << c.rotation;
        // The next round looks its tile up under LevelBase again; taking this one down at once
        // keeps that lookup from landing on the old tile.
        engine::DestroyImmediate(&loader->levelBase->gameObject());
    }
}

// One tile goes through the kinds in turn, so each step also proves that the previous model was
// switched off. Dirt comes right after BurntShrub and expects an empty list, so the burnt shrub
// has to be gone.
TEST_F(MapTileTest, ExactlyTheModelOfTheGroundKindIsShown) {
    MapTileMono* tile = Generate(testing::MakeLevel("kinds", {"F"}), 0, 0);
    ASSERT_NE(tile, nullptr);
    struct Case {
        GroundTypes type;
        std::vector<std::string> shown;
    };
    const Case cases[] = {{GroundTypes::Fire, {"Fire"}},
                          {GroundTypes::ExtinguishedFire, {"FireOut"}},
                          {GroundTypes::Water, {"Water"}},
                          {GroundTypes::WaterWithRock, {"WaterRock"}},
                          {GroundTypes::Portal, {"Portal"}},
                          {GroundTypes::GreenShrub, {"Shrub"}},
                          {GroundTypes::BurntShrub, {"ShrubBurnt"}},
                          {GroundTypes::Dirt, {}},
                          {GroundTypes::Tree, {}}};
    for (const Case& c : cases) {
        GroundState state;
        state.Type = c.type;
        tile->TransitionChange(0, 0, state);
        EXPECT_EQ(ActiveModels(*tile), c.shown) << static_cast<int>(c.type);
    }
}

// Renderer and tween are separate switches: a clear colour leaves the renderer on and stops the
// pulse, while ClearTileHighlightColor turns the renderer itself off.
TEST_F(MapTileTest, HighlightPulsesOnlyForAVisibleColour) {
    MapTileMono* tile = Generate(testing::MakeLevel("glow", {". ."}), 0, 0);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->tileHighlightRenderer->enabled()) << "generation sets a clear colour";
    EXPECT_FALSE(tile->tileHighlightTween->enabled());
    tile->SetTileHighlightColor(Color(1.0f, 0.8f, 0.0f, 0.9f));
    EXPECT_TRUE(tile->tileHighlightTween->enabled());
    tile->SetTileHighlightColor(Color::clear);
    EXPECT_TRUE(tile->tileHighlightRenderer->enabled());
    EXPECT_FALSE(tile->tileHighlightTween->enabled());
    tile->ClearTileHighlightColor();
    EXPECT_FALSE(tile->tileHighlightRenderer->enabled());
}

TEST_F(MapTileTest, GatesTurnToTheirSidesAndClearingHidesThePath) {
    MapTileMono* tile = Generate(testing::MakeLevel("path", {". ."}), 0, 0);
    ASSERT_NE(tile, nullptr);
    auto piece = std::make_shared<engine::Texture2D>(2, 2, "piece");
    // The first four pieces have fixed turns; the 45 degrees passed here reach the fifth alone,
    // which also has its own colour so that a mix-up of slots shows.
    tile->SetProgrammingOverlay({piece, piece, piece, piece, piece},
                                {Color::white, Color::white, Color::white, Color::white, Color::red}, 45.0f);
    ASSERT_TRUE(tile->programmingMeshRenderer->enabled());
    const auto& materials = tile->programmingMeshRenderer->materials();
    ASSERT_EQ(materials.size(), 5u);
    const float rotations[5] = {90.0f, 270.0f, 180.0f, 0.0f, 45.0f};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(materials[i]->GetFloat("_Rotation"), rotations[i]) << i;
    EXPECT_EQ(materials[4]->color(), Color::red);
    tile->ClearProgrammingOverlay();
    EXPECT_FALSE(tile->programmingMeshRenderer->enabled());
    // Clearing does more than hide the renderer: picture and colour are reset too.
    EXPECT_EQ(materials[0]->mainTexture(), nullptr);
    EXPECT_EQ(materials[4]->color(), Color::clear);
}

TEST_F(MapTileTest, ThingsStandOnTheShapedGroundAndAnEmptyProbeAnswersZero) {
    auto level = testing::MakeLevel("hill", {". ."});
    std::vector<Vector3f> hill;
    // Raises only the upper vertices to 0.9; the lower ones stay, so the block grows taller on the
    // same footprint.
    for (const Vector3f& v : UndeformedBlockVerts())
        hill.push_back(v.y > 0.0f ? Vector3f{v.x, 0.9f, v.z} : v);
    level->map().At(0, 1)->verts = hill;
    MapTileMono* tile = Generate(level, 0, 1);
    ASSERT_NE(tile, nullptr);
    // Without an argument the call answers a point at y 1, not the ground's 0.9. The overload that
    // takes a transform gives the ground height under it as a number.
    EXPECT_EQ(tile->GetHeightAboveTile(), Vector3(0.0f, 1.0f, 1.0f));
    EXPECT_EQ(tile->GetTileWorldPosition(), Vector3(0.0f, 0.9f, 1.0f));
    EXPECT_NEAR(tile->GetHeightAboveTile(tile->transform()), 0.9f, 1e-4f);

    engine::GameObject* away = engine::GameObject::Create("away");
    away->transform().SetPosition({40.0f, 0.0f, 40.0f});
    EXPECT_FLOAT_EQ(tile->GetHeightAboveTile(away->transform()), 0.0f);
    // A block moved off its probe line is not met at all.
    tile->groundCube->transform().SetLocalPosition({30.0f, 0.0f, 0.0f});
    engine::GameObject* under = engine::GameObject::Create("under");
    // Stands exactly at the tile's position, so the zero below comes from the shifted block and
    // not from a misplaced object.
    under->transform().SetPosition(tile->transform().position());
    EXPECT_FLOAT_EQ(tile->GetHeightAboveTile(under->transform()), 0.0f);
}

TEST_F(MapTileTest, FencesShowOnTheirSidesAndStandOnTheGround) {
    auto level = testing::MakeLevel("fence", {". ."});
    level->map().At(0, 0)->fences = {true, false, false, true};
    MapTileMono* tile = Generate(level, 0, 0);
    ASSERT_NE(tile, nullptr);
    const std::vector<bool> shown = {tile->fenceObjects[0]->activeSelf(), tile->fenceObjects[1]->activeSelf(),
                                     tile->fenceObjects[2]->activeSelf(),
                                     tile->fenceObjects[3]->activeSelf()};
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true}));
    const engine::Transform& north = tile->fenceObjects[0]->transform();
    // 0.5 is the height of undeformed ground; the fence's position lies a third of its vertical
    // scale above it.
    EXPECT_NEAR(north.position().y, 0.5f + north.localScale().y / 3.0f, 1e-4f);
}

TEST_F(MapTileTest, ADropMarkerIsSizedByItsPictureAndStandsOnTheGround) {
    MapTileMono* tile = Generate(testing::MakeLevel("drop", {". ."}), 0, 0);
    ASSERT_NE(tile, nullptr);
    tile->SetAdditionalProgrammingNodeTexture(std::make_shared<engine::Texture2D>(256, 256, "marker"),
                                              Color::white);
    const engine::Transform& marker = tile->objectRenderer->transform();
    // The picture's 256 pixels over targetScale, read from the component so the test follows its
    // setting. A targetScale of 512 would give 0.5 and a marker at 0.5 + 0.4375 * 0.5 = 0.71875.
    const float scale = 256.0f / marker.gameObject().GetComponent<SpriteScaler>()->targetScale;
    EXPECT_NEAR(marker.localScale().y, scale, 1e-5f);
    EXPECT_NEAR(marker.position().y, 0.5f + 0.4375f * scale, 1e-4f);
    EXPECT_EQ(tile->objectRenderer->material()->color(), Color::white);
}

// Two vertices cannot describe a block, so the handler falls back to BasicVerts and warns once.
// Without a fixture the test needs a Runtime of its own, and capturing starts after the component
// is added, so only warnings from the initialisation count.
TEST(VertHandlerTest, ABlockOfTheWrongSizeKeepsItsPlainShape) {
    engine::Runtime runtime;
    engine::GameObject* block = engine::GameObject::Create("block");
    auto* handler = block->AddComponent<VertHandler>();
    engine::ScopedLogCapture log;
    handler->InitializeForPlaying({Vector3::zero, Vector3::one});
    EXPECT_EQ(handler->verts, VertHandler::BasicVerts());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace level
