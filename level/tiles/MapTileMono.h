#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/AlphaTween.h"
#include "puzzle/data/MapTile.h"
#include "puzzle/types/WorldInterfaces.h"

namespace level {

// The on-screen counterpart of one grid cell: three stacked blocks of the cell's shape (the visible
// ground, the programming layer where paths are painted, the highlight layer), the models of every
// ground kind, the waterfalls on the map's edges, four fences and an object marker for drop points.
class MapTileMono : public engine::Component,
                    public Assets::Scripts::WumpetCommon::IGameWorldThing<
                        Assets::Scripts::WumpetCommon::ThingTypes::GroundState> {
public:
    using GroundState = Assets::Scripts::WumpetCommon::ThingTypes::GroundState;
    using LogicalGround = Assets::Scripts::WumpetCommon::IWumpetWorldThing<GroundState>;

    // The physics layer of the ground blocks, the only one the height probes look at.
    static constexpr int kGroundLayer = 9;
    // Left out of the set-up probe: the layer of the touch targets over the ground.
    static constexpr int kTouchLayer = 10;

    // Run-time: the logical ground shown here; set by the conjurer, owned by the simulation.
    LogicalGround* _logicalTile = nullptr;
    // Run-time copy of the cell: kind, texture set, object, waterRotation, coords and fences.
    MapTile tileData;

    // Parts of the tile template.
    engine::Ref<engine::SpriteRenderer> overlayRenderer;
    engine::Ref<engine::MeshRenderer> objectRenderer;
    engine::Ref<engine::GameObject> groundCube;
    engine::Ref<engine::GameObject> programmingCube;
    engine::Ref<engine::GameObject> tileHighlightCube;
    engine::Ref<engine::MeshRenderer> groundMeshRenderer;
    // Five materials: north, south, east and west gate, centre.
    engine::Ref<engine::MeshRenderer> programmingMeshRenderer;
    engine::Ref<engine::MeshRenderer> tileHighlightRenderer;
    engine::Ref<engine::AlphaTween> tileHighlightTween;
    engine::Ref<engine::GameObject> waterCube;
    engine::Ref<engine::GameObject> waterRockCube;
    engine::Ref<engine::GameObject> fireObject;
    engine::Ref<engine::GameObject> fireOutObject;
    engine::Ref<engine::GameObject> shrubObject;
    engine::Ref<engine::GameObject> shrubBurntObject;
    engine::Ref<engine::GameObject> portalObject;
    engine::Ref<engine::GameObject> waterfall_North;
    engine::Ref<engine::GameObject> waterfall_South;
    engine::Ref<engine::GameObject> waterfall_East;
    engine::Ref<engine::GameObject> waterfall_West;
    // North, south, east, west.
    std::array<engine::Ref<engine::GameObject>, 4> fenceObjects;

    // Run-time: the tile lies on the north, south, east, west edge of the map.
    std::array<bool, 4> edges{false, false, false, false};

    void SetTile(TileTexture _tileTexture, TileType _type, std::shared_ptr<engine::Texture2D> _texture,
                 TileObject _object, const std::array<bool, 4>& _edges, const std::array<bool, 4>& _fences);
    // Stands the object marker (and the overlay) on the ground.
    void SetObjectHeight();

    void InstantChange() override;
    void TransitionChange(int32_t targetX, int32_t targetY, const GroundState& targetStatus) override;
    void InstantDestroy() {}
    void TransitionDestroy(int32_t, int32_t) {}

    // Textures and colours in the order north, south, east, west, centre.
    void SetProgrammingOverlay(const std::array<std::shared_ptr<engine::Texture2D>, 5>& textures,
                               const std::array<engine::Color, 5>& colors, float _centerRotation);
    void ClearProgrammingOverlay();
    void SetAdditionalProgrammingNodeTexture(std::shared_ptr<engine::Texture2D> _texture,
                                             const engine::Color& _color);
    void SetTileHighlightColor(const engine::Color& _color);
    void ClearTileHighlightColor();

    // Where things stand: the ground under the block's centre raised by 0.1; zero when nothing is hit.
    engine::Vector3 GetHeightAboveTile();
    // The height of the ground under a point; 0 when nothing is hit.
    float GetHeightAboveTile(const engine::Transform& fromPoint);
    // The ground under the block's centre; zero when nothing is hit.
    engine::Vector3 GetTileWorldPosition();

    TileTexture GetTileTexture() const { return tileData.tileTexture; }
    TileType GetTileType() const { return tileData.tileType; }
    TileObject GetTileObject() const { return tileData.tileObject; }
    // The ground block's 24 vertices.
    std::vector<engine::Vector3> GetVerts() const;

private:
    // Casts straight down onto this tile's ground block alone (its collider is on only meanwhile).
    bool ProbeGround(const engine::Vector3& point, unsigned layerMask, engine::Vector3& hitPoint);
    void SetUpWater();
    void SetUpFences();
    void ShowGroundKind(Assets::Scripts::WumpetCommon::ThingTypes::GroundTypes type);
};

}  // namespace level
