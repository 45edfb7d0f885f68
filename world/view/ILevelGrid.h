#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "puzzle/data/TileEnums.h"
#include "puzzle/types/WorldInterfaces.h"

namespace engine {
class Transform;
}

namespace world {

// The grid questions the world views ask of the level controller. The level controller (a component on
// the scene object named "GameManager") implements it; the views find it there at their Init.
class ILevelGrid {
public:
    virtual ~ILevelGrid() = default;

    // The point on top of cell (x, y)'s ground where things stand, in the level root's local space.
    virtual engine::Vector3 GetAboveTilePositionFromCoord(int32_t x, int32_t y) const = 0;
    // The ground kind of the on-screen tile made for (x, y) (its GetTileType); none when the cell has no
    // tile.
    virtual std::optional<level::TileType> GetMapTileType(int32_t x, int32_t y) const = 0;
    // The on-screen tile the level generator made for the ground's cell, linked to `ground` (its
    // `_logicalTile`), as the ground's counterpart; nullptr when that cell has no tile. Creates nothing.
    virtual Assets::Scripts::WumpetCommon::IGameWorldThing<
        Assets::Scripts::WumpetCommon::ThingTypes::GroundState>*
    LinkGroundCounterpart(Assets::Scripts::WumpetCommon::IWumpetWorldThing<
                          Assets::Scripts::WumpetCommon::ThingTypes::GroundState>& ground) = 0;
    // The level's root object (`levelBaseTransform`) every view becomes a child of; nullptr when none.
    virtual engine::Transform* LevelBase() const = 0;
};

}  // namespace world
