#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/data/MapTile.h"
#include "puzzle/data/Vector3f.h"

namespace level {

// A sprite named by its resource path; absent when the level has none.
using SpritePath = std::optional<std::string>;

// The grid view of a level: tile (x, y) at x * height + y, the same records as the flat store.
class MapGrid {
public:
    MapGrid() = default;
    MapGrid(int32_t width, int32_t height);

    int32_t Width() const { return _width; }
    int32_t Height() const { return _height; }
    // The record on (x, y); null off the grid.
    MapTile* At(int32_t x, int32_t y) const;
    const std::shared_ptr<MapTile>& Shared(int32_t x, int32_t y) const;
    void Set(int32_t x, int32_t y, std::shared_ptr<MapTile> tile);

private:
    int32_t _width = 0;
    int32_t _height = 0;
    std::vector<std::shared_ptr<MapTile>> _cells;
};

// One level as authored. Field order is the stored order.
class LevelData {
public:
    std::string mapName;
    int32_t mapNumber = 0;
    bool allowDropNodes = false;
    bool allowSplitNodes = false;
    bool allowToggleRocks = false;
    bool allowToggleLost = false;
    bool allowToggleFire = false;
    bool skill_problemSolving = false;
    bool skill_logic = false;
    bool skill_AttnToDetil = false;
    bool skill_algorithms = false;
    bool skill_buildSolutions = false;
    std::string tutorialString;
    SpritePath tutorialImage;
    SpritePath tutorialImage2;
    bool showHintAtStart = false;
    std::vector<SpritePath> howToPanels;
    bool showSplitPathIntroduction = false;
    bool showAffirmationOnWin = false;
    std::string firstMessage;
    std::string secondMessage_1;
    std::string secondMessage_2;
    std::string firstButtonText;
    std::string secondButtonText;
    std::string thirdButtonText;
    std::string fourthButtonText;
    bool launchWebsiteWithButton = false;
    bool lastLevel = false;
    bool bugAboutFacebook = false;
    // The stored grid, x-major: tile (x, y) is element x * Height + y; Width * Height entries, none null.
    std::vector<std::shared_ptr<MapTile>> _savedMap;
    Vector3f camPos;
    int32_t Width = 0;
    int32_t Height = 0;

    // The grid, built from _savedMap on first use and then kept. The cells are the records of
    // _savedMap, so a change through the grid is a change of the stored tile. Asserts that _savedMap
    // holds Width * Height tiles (the level file loader refuses any other).
    const MapGrid& map() const;
    // Stores the grid and takes Width and Height from it.
    void SetMap(MapGrid grid);
    // A new flat array built from the grid, stored in _savedMap and returned.
    const std::vector<std::shared_ptr<MapTile>>& savedMap();
    // Stores the flat array; a grid already built stays as it is.
    void SetSavedMap(std::vector<std::shared_ptr<MapTile>> tiles);

private:
    mutable std::optional<MapGrid> _map;
};

}  // namespace level
