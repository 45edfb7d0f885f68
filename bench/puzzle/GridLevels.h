#pragma once

// Generated levels for the simulation's benchmarks: Wumpets walking closed loops, rocks in the way and
// souls looking for lights they cannot see.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "puzzle/data/LevelData.h"

namespace benchlevels {

using namespace Assets::Scripts::WumpetCommon::ThingTypes;
using level::TileObject;

struct LevelShape {
    int32_t size;
    int wumpets;
    int rocks;
    int souls;
};

// Wumpets walk 2 x 2 loops in the corners of 4 x 4 blocks; rocks and souls fill the other cells.
inline level::LevelData MakeLevel(const LevelShape& shape) {
    level::LevelData data;
    data.Width = shape.size;
    data.Height = shape.size;
    std::vector<std::shared_ptr<level::MapTile>> tiles;
    for (int32_t i = 0; i < shape.size * shape.size; ++i) tiles.push_back(std::make_shared<level::MapTile>());
    data.SetSavedMap(tiles);
    const level::MapGrid& grid = data.map();

    int placed = 0;
    for (int32_t bx = 0; bx + 1 < shape.size && placed < shape.wumpets; bx += 4) {
        for (int32_t by = 0; by + 1 < shape.size && placed < shape.wumpets; by += 4, ++placed) {
            level::MapTile& start = *grid.At(bx, by);
            start.tileObject = TileObject::Wumpet;
            start.Program = {
                MakeStep(ProgramStepType::Direction, bx, by, ProgramDirection::MoveNorth),
                MakeStep(ProgramStepType::Direction, bx + 1, by, ProgramDirection::MoveWest),
                MakeStep(ProgramStepType::Direction, bx + 1, by + 1, ProgramDirection::MoveSouth),
                MakeStep(ProgramStepType::Direction, bx, by + 1, ProgramDirection::MoveEast)};
        }
    }
    // Rocks and souls spread evenly over the free cells (a fixed shuffle), so a soul's line of sight
    // stays about as long on every grid size.
    std::vector<level::MapTile*> free;
    for (int32_t x = 0; x < shape.size; ++x) {
        for (int32_t y = 0; y < shape.size; ++y) {
            if (x % 4 >= 2 || y % 4 >= 2) free.push_back(grid.At(x, y));
        }
    }
    uint32_t seed = 12345;
    for (size_t i = free.size(); i > 1; --i) {
        seed = seed * 1664525u + 1013904223u;
        std::swap(free[i - 1], free[seed % i]);
    }
    size_t next = 0;
    for (int i = 0; i < shape.rocks && next < free.size(); ++i) free[next++]->tileObject = TileObject::Rock;
    for (int i = 0; i < shape.souls && next < free.size(); ++i)
        free[next++]->tileObject = TileObject::TheLost;
    return data;
}

}  // namespace benchlevels
