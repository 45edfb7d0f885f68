#pragma once

#include <cstdint>

namespace level {

// The ground kind of a map tile.
enum class TileType : int32_t {
    Ignore = 0,
    Normal = 1,
    StartPortal = 2,
    EndPortal = 3,
    Fire = 4,
    Water = 5,
    Shrub = 6,
};

// Which ground texture set a tile is drawn from.
enum class TileTexture : int32_t {
    BasicGround = 0,
    Clay = 1,
    Ice = 2,
    DarkGround = 3,
    Grass = 4,
};

// What stands on a tile at the start.
enum class TileObject : int32_t {
    Ignore = 0,
    None = 1,
    Wumpet = 2,
    SadWumpet = 3,
    Rock = 4,
    TheLost = 5,
    Tree = 6,
    Shrub = 7,
};

// The answer of the editor's arrow checks; the order is also the order of every per-side array.
enum class MapDirection : int32_t {
    North = 0,
    South = 1,
    East = 2,
    West = 3,
    Invalid = 4,
    Delete = 5,
};

// The names as the game prints them; a value outside the enumeration gives "?".
const char* ToString(TileType value);
const char* ToString(TileTexture value);
const char* ToString(TileObject value);
const char* ToString(MapDirection value);

}  // namespace level
