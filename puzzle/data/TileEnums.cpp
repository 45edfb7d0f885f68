/*
 * Turns the level enumerations into printable names: ground and object kinds take theirs from the
 * rows of the kind tables, while textures and directions are named by switches here.
 */
#include "puzzle/data/TileEnums.h"

#include "puzzle/data/TileKinds.h"

namespace level {

const char* ToString(TileType value) {
    return TileKindOf(value).name;
}

const char* ToString(TileTexture value) {
    switch (value) {
        case TileTexture::BasicGround:
            return "BasicGround";
        case TileTexture::Clay:
            return "Clay";
        case TileTexture::Ice:
            return "Ice";
        case TileTexture::DarkGround:
            return "DarkGround";
        case TileTexture::Grass:
            return "Grass";
    }
    // Reached only by a value outside the enumeration; without a default case the compiler can
    // warn when a new enumerator is left out.
    return "?";
}

const char* ToString(TileObject value) {
    return ObjectKindOf(value).name;
}

const char* ToString(MapDirection value) {
    switch (value) {
        case MapDirection::North:
            return "North";
        case MapDirection::South:
            return "South";
        case MapDirection::East:
            return "East";
        case MapDirection::West:
            return "West";
        case MapDirection::Invalid:
            return "Invalid";
        case MapDirection::Delete:
            return "Delete";
    }
    return "?";
}

}  // namespace level
