/*
 * Builds a level's ground from map data. Loading finds the map by name among the resources,
 * creates a LevelBase object with one row object per x and one tile per map cell, and then places
 * the camera. Trees are a separate, later step, because their positions come from the
 * GameManager's level grid and they hang under the base that loading made. The isTesting flag
 * picks the tile template and decides how much of each tile is set up, so it has to be set before
 * loading.
 */
#include "level/gen/LevelLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "level/tiles/MapTileMono.h"
#include "level/tiles/VertHandler.h"
#include "world/view/ILevelGrid.h"

namespace level {

namespace {
using engine::Vector3;

std::vector<Vector3> ToVectors(const std::vector<Vector3f>& verts) {
    std::vector<Vector3> out;
    out.reserve(verts.size());
    for (const Vector3f& v : verts) out.emplace_back(v.x, v.y, v.z);
    return out;
}

// Does nothing for a block that is not set or has no VertHandler, so templates may leave blocks
// out.
void InitializeBlock(const engine::Ref<engine::GameObject>& block, const std::vector<Vector3>& verts) {
    if (!block) return;
    if (auto* handler = block->GetComponent<VertHandler>()) handler->InitializeForPlaying(verts);
}
}  // namespace

// The order is last x, first x, first y, last y. On a 5x4 map the tile (4, 0) gives {true, false,
// true, false}; on a 1x1 map all four are true.
std::array<bool, 4> MapEdges(int32_t x, int32_t y, int32_t width, int32_t height) {
    return {x == width - 1, x == 0, y == 0, y == height - 1};
}

// Returns null after logging when no map has the name; currentLevel is then empty too, which makes
// GenerateScenery do nothing. The textures are loaded before GenerateMap because every tile draws
// one from them.
std::shared_ptr<LevelData> LevelLoader::LoadLevelData(const std::string& _mapName) {
    levels = engine::Resources::LoadAll<LevelData>("MapFiles");
    for (auto& texture : engine::Resources::LoadAll<engine::Texture2D>("GroundTextures/BasicGround"))
        basicGroundTextures.push_back(std::move(texture));
    for (auto& texture : engine::Resources::LoadAll<engine::Texture2D>("GroundTextures/DarkGround"))
        darkGroundTextures.push_back(std::move(texture));

    currentLevel.reset();
    for (const std::shared_ptr<LevelData>& candidate : levels) {
        // The first match wins if two maps share a name.
        if (candidate && candidate->mapName == _mapName) {
            currentLevel = candidate;
            break;
        }
    }
    if (!currentLevel) {
        engine::Log::Error("Level: no level named '" + _mapName + "' in MapFiles");
        return nullptr;
    }
    GenerateMap();

    const Vector3f& cam = currentLevel->camPos;
    // A camera position of practically zero counts as not given and leaves the camera where it is.
    if (cam.x * cam.x + cam.y * cam.y + cam.z * cam.z >= 1e-10f) {
        if (engine::Camera* camera = engine::Camera::main())
            camera->transform().SetPosition({cam.x, cam.y, cam.z});
    }
    return currentLevel;
}

void LevelLoader::GenerateMap() {
    engine::GameObject* base = engine::GameObject::Create("LevelBase");
    // Base and rows stay at the origin with scale one, so a tile's map coordinates are also its
    // world coordinates.
    base->transform().SetPosition(Vector3::zero);
    base->transform().SetLocalScale(Vector3::one);
    levelBase = &base->transform();

    // Empties only the list; the tree objects themselves are not touched here.
    scenery.clear();
    const MapGrid& map = currentLevel->map();
    for (int32_t x = 0; x < map.Width(); ++x) {
        engine::GameObject* row = engine::GameObject::Create("Row " + std::to_string(x));
        row->transform().SetParent(&base->transform(), false);
        for (int32_t y = 0; y < map.Height(); ++y) {
            // A cell without a tile leaves a gap in the ground.
            if (MapTile* tile = map.At(x, y)) GenerateTile(row->transform(), *tile, x, y);
        }
    }
}

// Makes one tile and fills it from the map. Returns null when there is no template or no object
// could be made, and the unfilled tile when the template lacks a MapTileMono.
engine::Transform* LevelLoader::GenerateTile(engine::Transform& tileParent, MapTile& mapTile, int32_t x,
                                             int32_t y) {
    const std::shared_ptr<engine::ObjectTemplate>& source = isTesting ? testTileTemplate : tileTemplate;
    if (!source) {
        // Logged once per loader, since this is reached again for every tile of the map.
        if (!_reportedNoTemplate)
            engine::Log::Error("Level: the loader has no tile template; the level has no ground");
        _reportedNoTemplate = true;
        return nullptr;
    }
    // Map x runs along world x and map y along world z, so tile (3, 2) stands at (3, 0, 2) and is
    // named "3,2".
    engine::GameObject* made = engine::Instantiate(
        *source, Vector3(static_cast<float>(x), 0.0f, static_cast<float>(y)), engine::Quaternion::identity);
    if (made == nullptr) return nullptr;
    // Passing true keeps that world position while the tile is put under its row.
    made->transform().SetParent(&tileParent, true);
    made->name = std::to_string(x) + "," + std::to_string(y);
    made->tag = "Tile";
    auto* tile = made->GetComponent<MapTileMono>();
    if (tile == nullptr) {
        engine::Log::Error("Level: the tile template has no MapTileMono; tile " + made->name + " stays bare");
        return &made->transform();
    }

    std::shared_ptr<engine::Texture2D> texture = GetRandomTexture(mapTile.tileTexture);
    tile->tileData.waterRotation = mapTile.waterRotation;

    const std::vector<Vector3> landVerts = ToVectors(mapTile.BlockVerts());
    // Only the ground block takes the water shape; the programming and highlight blocks below use
    // the land shape even on a water tile.
    InitializeBlock(tile->groundCube, mapTile.tileType == TileType::Water ? waterVerts : landVerts);
    if (!isTesting) {
        InitializeBlock(tile->programmingCube, landVerts);
        InitializeBlock(tile->tileHighlightCube, landVerts);
    }
    if (auto* collider = tile->groundCube ? tile->groundCube->GetComponent<engine::MeshCollider>() : nullptr)
        collider->SetEnabled(false);

    const int32_t width = currentLevel->Width;
    const int32_t height = currentLevel->Height;
    tile->SetTile(mapTile.tileTexture, mapTile.tileType, std::move(texture), mapTile.tileObject,
                  MapEdges(x, y, width, height), mapTile.fences);
    if (tile->overlayRenderer) tile->overlayRenderer->sprite.reset();
    // The object texture and the highlight both start out invisible: a transparent texture and a
    // colour with zero alpha.
    if (!isTesting) {
        tile->SetObjectHeight();
        if (tile->objectRenderer) tile->objectRenderer->material()->SetMainTexture(transparentTexture);
        tile->SetTileHighlightColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    }
    tile->tileData.coords = {x, y};
    // Called last, so a listener sees the finished tile with its coordinates. A tile without
    // MapTileMono never gets this far.
    if (tileGenerated) tileGenerated(*tile);
    return &made->transform();
}

// Needs a loaded level and a GameManager that can already answer for tile positions. Without a
// level it returns silently; without the manager or the tree template it logs and places nothing.
void LevelLoader::GenerateScenery() {
    if (!levelBase || !currentLevel) return;
    engine::GameObject* managerObject = engine::GameObject::Find("GameManager");
    world::ILevelGrid* manager =
        managerObject != nullptr ? managerObject->GetComponent<world::ILevelGrid>() : nullptr;
    if (manager == nullptr) {
        engine::Log::Error("Level: no GameManager to place the trees");
        return;
    }
    if (!treeTemplate) {
        engine::Log::Error("Level: the loader has no tree template; the trees are missing");
        return;
    }
    const MapGrid& map = currentLevel->map();
    for (int32_t x = 0; x < map.Width(); ++x) {
        for (int32_t y = 0; y < map.Height(); ++y) {
            const MapTile* tile = map.At(x, y);
            if (tile == nullptr || tile->tileObject != TileObject::Tree) continue;
            engine::GameObject* tree = engine::Instantiate(*treeTemplate, levelBase.get());
            if (tree == nullptr) continue;
            // The manager supplies the height above the tile, which the map coordinates alone do
            // not give.
            tree->transform().SetPosition(manager->GetAboveTilePositionFromCoord(x, y));
            scenery.push_back(tree);
        }
    }
}

// DarkGround draws from the dark set and every other type from the basic one. An empty set gives
// null and is logged once per set, as each tile asks again.
std::shared_ptr<engine::Texture2D> LevelLoader::GetRandomTexture(TileTexture textureType) {
    const bool dark = textureType == TileTexture::DarkGround;
    const auto& set = dark ? darkGroundTextures : basicGroundTextures;
    if (set.empty()) {
        bool& reported = dark ? _reportedEmptyDark : _reportedEmptyBasic;
        if (!reported)
            engine::Log::Error(std::string("Level: the ground texture set ") +
                               (dark ? "GroundTextures/DarkGround" : "GroundTextures/BasicGround") +
                               " is empty; its tiles have no texture");
        reported = true;
        return nullptr;
    }
    // Relies on the integer Range leaving out its upper end, so the index stays inside the set.
    return set[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(set.size())))];
}

// The old base must be found before loading, because the new one gets the same name and a later
// search could hit it instead.
void LevelLoader::ReloadTest(bool testing) {
    isTesting = testing;
    if (engine::GameObject* old = engine::GameObject::Find("LevelBase")) engine::Destroy(old);
    LoadLevelData("test1");
}

// Shows the test map with the plain test tiles, which skip the programming and highlight blocks.
void LevelLoader::LoadTestLavel() {
    ReloadTest(true);
}

// Shows the same test map with the full tiles used in play.
void LevelLoader::LoadTestLavelProgramming() {
    ReloadTest(false);
}

}  // namespace level
