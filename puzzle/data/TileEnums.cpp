#include "puzzle/data/TileEnums.h"

namespace level {

const char* ToString(TileType value) {
    switch (value) {
        case TileType::Ignore:
            return "Ignore";
        case TileType::Normal:
            return "Normal";
        case TileType::StartPortal:
            return "StartPortal";
        case TileType::EndPortal:
            return "EndPortal";
        case TileType::Fire:
            return "Fire";
        case TileType::Water:
            return "Water";
        case TileType::Shrub:
            return "Shrub";
    }
    return "?";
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
    return "?";
}

const char* ToString(TileObject value) {
    switch (value) {
        case TileObject::Ignore:
            return "Ignore";
        case TileObject::None:
            return "None";
        case TileObject::Wumpet:
            return "Wumpet";
        case TileObject::SadWumpet:
            return "SadWumpet";
        case TileObject::Rock:
            return "Rock";
        case TileObject::TheLost:
            return "TheLost";
        case TileObject::Tree:
            return "Tree";
        case TileObject::Shrub:
            return "Shrub";
    }
    return "?";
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
