/*
 * Keeps a level's tiles in two forms, a flat stored array and a grid addressed by coordinates. The
 * grid is built from the array on the first map() call and then kept, while savedMap() goes the
 * other way and rebuilds the array from the grid. Both forms share the same tile records, so
 * converting copies pointers, not tiles.
 */
#include "puzzle/data/LevelData.h"

#include "engine/core/Assert.h"

namespace level {

// Negative sizes become 0 before _cells is sized; cast to size_t, a -1 would turn into a huge
// count.
MapGrid::MapGrid(int32_t width, int32_t height)
    : _width(width < 0 ? 0 : width),
      _height(height < 0 ? 0 : height),
      _cells(static_cast<size_t>(_width) * static_cast<size_t>(_height)) {}

MapTile* MapGrid::At(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return nullptr;
    return _cells[static_cast<size_t>(x) * static_cast<size_t>(_height) + static_cast<size_t>(y)].get();
}

const std::shared_ptr<MapTile>& MapGrid::Shared(int32_t x, int32_t y) const {
    WUMPETS_ASSERT(x >= 0 && y >= 0 && x < _width && y < _height);
    return _cells[static_cast<size_t>(x) * static_cast<size_t>(_height) + static_cast<size_t>(y)];
}

void MapGrid::Set(int32_t x, int32_t y, std::shared_ptr<MapTile> tile) {
    WUMPETS_ASSERT(x >= 0 && y >= 0 && x < _width && y < _height);
    _cells[static_cast<size_t>(x) * static_cast<size_t>(_height) + static_cast<size_t>(y)] = std::move(tile);
}

const MapGrid& LevelData::map() const {
    if (!_map) {
        const int32_t width = Width < 0 ? 0 : Width;
        const int32_t height = Height < 0 ? 0 : Height;
        WUMPETS_ASSERT(_savedMap.size() == static_cast<size_t>(width) * static_cast<size_t>(height));
        MapGrid grid(width, height);
        for (int32_t x = 0; x < width; ++x) {
            for (int32_t y = 0; y < height; ++y) {
                // With a height of 3, tile (2, 1) is element 2 * 3 + 1 = 7.
                const auto& tile =
                    _savedMap[static_cast<size_t>(x) * static_cast<size_t>(height) + static_cast<size_t>(y)];
                WUMPETS_ASSERT(tile != nullptr);
                grid.Set(x, y, tile);
            }
        }
        _map = std::move(grid);
    }
    return *_map;
}

// _savedMap keeps its earlier tiles until savedMap() runs. WriteLevelJson reads _savedMap
// directly, so call savedMap() before writing.
void LevelData::SetMap(MapGrid grid) {
    Width = grid.Width();
    Height = grid.Height();
    _map = std::move(grid);
}

const std::vector<std::shared_ptr<MapTile>>& LevelData::savedMap() {
    const MapGrid& grid = map();
    std::vector<std::shared_ptr<MapTile>> flat;
    flat.reserve(static_cast<size_t>(Width) * static_cast<size_t>(Height));
    for (int32_t x = 0; x < Width; ++x) {
        for (int32_t y = 0; y < Height; ++y) flat.push_back(grid.Shared(x, y));
    }
    _savedMap = std::move(flat);
    return _savedMap;
}

void LevelData::SetSavedMap(std::vector<std::shared_ptr<MapTile>> tiles) {
    _savedMap = std::move(tiles);
}

}  // namespace level
