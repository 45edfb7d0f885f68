#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "puzzle/data/LevelData.h"

namespace level {

class MapTileMono;

// Turns a level record into the level's scene content: one tile per grid cell under the root
// "LevelBase" (rows "Row <x>", tiles named "<x>,<y>" and tagged "Tile"), each ground block shaped from
// the record, and a tree model on every tree cell.
class LevelLoader : public engine::Component {
public:
    std::shared_ptr<LevelData> currentLevel;
    std::vector<std::shared_ptr<engine::Texture2D>> basicGroundTextures;
    std::vector<std::shared_ptr<engine::Texture2D>> darkGroundTextures;
    std::vector<std::shared_ptr<LevelData>> levels;
    // Settings.
    std::shared_ptr<engine::Texture2D> transparentTexture;
    std::shared_ptr<engine::ObjectTemplate> tileTemplate;
    std::shared_ptr<engine::ObjectTemplate> testTileTemplate;
    std::shared_ptr<engine::ObjectTemplate> treeTemplate;
    // The ground block of every water tile, in the stored vertex order.
    std::vector<engine::Vector3> waterVerts;
    bool isTesting = false;
    // Called for every tile as it is made, after it is set up (the scene's own additions go here).
    std::function<void(MapTileMono&)> tileGenerated;

    engine::Ref<engine::Transform> levelBase;
    // Run-time: the trees placed by GenerateScenery.
    std::vector<engine::Ref<engine::GameObject>> scenery;

    // Loads the level records and ground textures, finds the level by exact name and generates it.
    // Answers the level, or null when no record has that name (nothing is generated then).
    std::shared_ptr<LevelData> LoadLevelData(const std::string& _mapName);
    // Places the tree models; needs the level controller's tile table.
    void GenerateScenery();
    // One texture of the tile texture's set, or null (logged once per set) when the set is empty.
    std::shared_ptr<engine::Texture2D> GetRandomTexture(TileTexture textureType);

    // Developer controls: regenerate the level "test1" with and without the simplified tiles.
    void LoadTestLavel();
    void LoadTestLavelProgramming();

private:
    void GenerateMap();
    engine::Transform* GenerateTile(engine::Transform& tileParent, MapTile& mapTile, int32_t x, int32_t y);
    void ReloadTest(bool testing);

    bool _reportedEmptyBasic = false;
    bool _reportedEmptyDark = false;
    bool _reportedNoTemplate = false;
};

// The map edges a tile of a width x height grid lies on: north, south, east, west.
std::array<bool, 4> MapEdges(int32_t x, int32_t y, int32_t width, int32_t height);

}  // namespace level
