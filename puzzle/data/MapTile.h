#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "puzzle/data/TileEnums.h"
#include "puzzle/data/Vector3f.h"
#include "puzzle/types/ProgramPathStep.h"

namespace level {

// One grid cell of a level as authored.
struct MapTile {
    TileTexture tileTexture = TileTexture::BasicGround;
    TileType tileType = TileType::Normal;
    TileObject tileObject = TileObject::None;
    std::array<int32_t, 2> coords{0, 0};
    float objectHeight = 0.0f;
    // The ground block's 24 vertices; empty stands for the undeformed block (see BlockVerts).
    std::vector<Vector3f> verts;
    // A program already drawn for the Wumpet starting here; the step objects are shared with the
    // simulation's Wumpet state.
    Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepList Program;
    int32_t waterRotation = 0;
    // North, south, east, west.
    std::array<bool, 4> fences{false, false, false, false};

    MapTile() = default;
    MapTile(TileTexture _tileTexutre, TileType _tileType, TileObject _tileObject, float _objectHeight)
        : tileTexture(_tileTexutre),
          tileType(_tileType),
          tileObject(_tileObject),
          objectHeight(_objectHeight) {}

    // The block's vertices: verts when given, else the undeformed block.
    const std::vector<Vector3f>& BlockVerts() const;

    // Compares every field, the program step by step by value.
    bool SameValues(const MapTile& other) const;
};

// The 24 vertices of the undeformed ground block: faces bottom, left, front, back, right, top.
const std::vector<Vector3f>& UndeformedBlockVerts();

}  // namespace level
