#pragma once

// Generated levels for the simulation's benchmarks: Wumpets walking closed loops, rocks in the way and
// souls looking for lights they cannot see.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/data/LevelData.h"
#include "puzzle/data/TextMap.h"

namespace benchlevels {

using namespace Assets::Scripts::WumpetCommon::ThingTypes;

struct LevelShape {
    int32_t size;
    int wumpets;
    int rocks;
    int souls;
};

// Wumpets walk 2 x 2 loops in the corners of 4 x 4 blocks; rocks and souls fill the other cells.
inline level::LevelData MakeLevel(const LevelShape& shape) {
    // The map's letters by cell, x-major, turned into a text map at the end.
    std::vector<char> cells(static_cast<size_t>(shape.size) * static_cast<size_t>(shape.size), '.');
    const auto cell = [&](int32_t x, int32_t y) -> char& {
        return cells[static_cast<size_t>(x) * static_cast<size_t>(shape.size) + static_cast<size_t>(y)];
    };
    std::vector<std::pair<int32_t, int32_t>> loops;
    for (int32_t bx = 0; bx + 1 < shape.size && static_cast<int>(loops.size()) < shape.wumpets; bx += 4) {
        for (int32_t by = 0; by + 1 < shape.size && static_cast<int>(loops.size()) < shape.wumpets; by += 4) {
            cell(bx, by) = 'W';
            loops.emplace_back(bx, by);
        }
    }
    // Rocks and souls spread evenly over the free cells (a fixed shuffle), so a soul's line of sight
    // stays about as long on every grid size.
    std::vector<char*> free;
    for (int32_t x = 0; x < shape.size; ++x) {
        for (int32_t y = 0; y < shape.size; ++y) {
            if (x % 4 >= 2 || y % 4 >= 2) free.push_back(&cell(x, y));
        }
    }
    uint32_t seed = 12345;
    for (size_t i = free.size(); i > 1; --i) {
        seed = seed * 1664525u + 1013904223u;
        std::swap(free[i - 1], free[seed % i]);
    }
    size_t next = 0;
    for (int i = 0; i < shape.rocks && next < free.size(); ++i) *free[next++] = 'R';
    for (int i = 0; i < shape.souls && next < free.size(); ++i) *free[next++] = 'L';

    std::vector<std::string> rows;
    for (int32_t x = shape.size - 1; x >= 0; --x) {
        std::string row;
        for (int32_t y = shape.size - 1; y >= 0; --y) row += std::string(1, cell(x, y)) + (y > 0 ? " " : "");
        rows.push_back(std::move(row));
    }
    level::LevelData data;
    std::string error;
    if (!level::ReadTextMap(rows, data, error)) throw std::invalid_argument(error);
    const level::MapGrid& grid = data.map();
    for (const auto& [bx, by] : loops) {
        grid.At(bx, by)->Program = {
            MakeStep(ProgramStepType::Direction, bx, by, ProgramDirection::MoveNorth),
            MakeStep(ProgramStepType::Direction, bx + 1, by, ProgramDirection::MoveWest),
            MakeStep(ProgramStepType::Direction, bx + 1, by + 1, ProgramDirection::MoveSouth),
            MakeStep(ProgramStepType::Direction, bx, by + 1, ProgramDirection::MoveEast)};
    }
    return data;
}

}  // namespace benchlevels
