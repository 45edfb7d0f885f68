#pragma once

#include <memory>
#include <string>
#include <vector>

#include "level/data/LevelData.h"

namespace solvertest {

using level::TileObject;
using level::TileType;

// A level drawn with north at the top and west at the left, one character per cell:
// . dirt, W happy Wumpet, L lost soul, P portal, F fire, ~ water, R rock, T tree, * shrub.
inline level::LevelData Level(const std::vector<std::string>& rows) {
    level::LevelData data;
    data.mapName = "fixture";
    const auto width = static_cast<int32_t>(rows.size());
    const auto height = static_cast<int32_t>(rows.front().size());
    level::MapGrid grid(width, height);
    for (int32_t r = 0; r < width; ++r) {
        for (int32_t c = 0; c < height; ++c) {
            auto tile = std::make_shared<level::MapTile>();
            switch (rows[static_cast<size_t>(r)][static_cast<size_t>(c)]) {
                case 'W':
                    tile->tileObject = TileObject::Wumpet;
                    break;
                case 'L':
                    tile->tileObject = TileObject::TheLost;
                    break;
                case 'P':
                    tile->tileType = TileType::EndPortal;
                    break;
                case 'F':
                    tile->tileType = TileType::Fire;
                    break;
                case '~':
                    tile->tileType = TileType::Water;
                    break;
                case 'R':
                    tile->tileObject = TileObject::Rock;
                    break;
                case 'T':
                    tile->tileObject = TileObject::Tree;
                    break;
                case '*':
                    tile->tileType = TileType::Shrub;
                    break;
                default:
                    break;
            }
            grid.Set(width - 1 - r, height - 1 - c, tile);
        }
    }
    data.SetMap(grid);
    data.savedMap();
    return data;
}

}  // namespace solvertest
