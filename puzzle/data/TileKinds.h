#pragma once

#include <optional>
#include <span>

#include "puzzle/data/MapTile.h"
#include "puzzle/data/TileEnums.h"
#include "puzzle/types/ThingTypes.h"

namespace level {

// One ground kind of a map tile: its name, its letter in text maps and the ground it starts as. A new
// kind is a new TileType value and one row here (and, when it is a new ground, a GroundKind row).
struct TileKind {
    TileType type;
    const char* name;
    char letter;
    Assets::Scripts::WumpetCommon::ThingTypes::GroundTypes ground;
    // Gets a ground state of its own (with its fenced and border sides); Ignore does not.
    bool sided;
};

// What can stand on a tile at the start, with its letter in text maps.
struct ObjectKind {
    TileObject object;
    const char* name;
    char letter;
    // The ground it turns its cell into, whatever the tile's kind.
    std::optional<Assets::Scripts::WumpetCommon::ThingTypes::GroundTypes> ground;
};

// The rows in enumeration order.
std::span<const TileKind> TileKinds();
std::span<const ObjectKind> ObjectKinds();

// The row of a value; a value outside the enumeration answers a row named "?" that starts as plain dirt
// without sides, as Ignore does.
const TileKind& TileKindOf(TileType type);
const ObjectKind& ObjectKindOf(TileObject object);

// The rows of a text map letter; none for a letter of no kind.
const TileKind* TileKindByLetter(char letter);
const ObjectKind* ObjectKindByLetter(char letter);

// The ground a tile starts as: a tree makes tree ground, a rock fills ground that sinks rocks.
Assets::Scripts::WumpetCommon::ThingTypes::GroundTypes StartingGround(const MapTile& tile);

}  // namespace level
