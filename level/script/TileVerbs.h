#pragma once

#include <string_view>

namespace level {

// Adds to the script verbs (engine/script/Verbs.h) the ones that find the level's tiles, the objects the
// level loader names "X,Y" and tags "Tile", at their position as the main camera sees it:
//
//   tap-tile X Y         a tap on the tile
//   drag-tiles X,Y X,Y…  a touch down on the first tile, moving through each in turn (a few frames per
//                        tile), up on the last; two tiles at least
//   hold-tile X Y S      a touch held on the tile for S seconds of real time
//
// Registering again is harmless.
void RegisterTileVerbs();

// A tile argument of drag-tiles: "X,Y", two integers.
bool ParseTile(std::string_view text, int& x, int& y);

}  // namespace level
