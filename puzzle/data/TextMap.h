#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "puzzle/data/LevelData.h"

namespace level {

// A map drawn as text, the way it looks from above: north at the top, west at the left. One line is one
// x (the top line the highest x), the cells of a line are separated by blanks (the leftmost the highest
// y). A cell is a ground letter, an object letter standing on plain dirt, or a ground letter followed by
// an object letter:
//   ground  .  dirt (Normal)    P  portal (EndPortal)    O  StartPortal    F  fire    ~  water
//           *  shrub            ?  Ignore
//   object  W  happy Wumpet     S  sad Wumpet            R  rock           L  lost soul
//           T  tree             h  Shrub object          i  Ignore         .  nothing
// so "W" is a Wumpet on dirt, "~R" water filled by a rock and "PW" a Wumpet on a portal. The letters are
// those of TileKinds() and ObjectKinds(). Every other field of a tile keeps its default.
//
// Lines holding only blanks are skipped. A refused map sets `error` to one line naming the line and cell.
bool ReadTextMap(const std::vector<std::string>& rows, MapGrid& grid, std::string& error);
bool ReadTextMap(std::string_view text, MapGrid& grid, std::string& error);

// The same into a level record: its grid, Width, Height and _savedMap; nothing else changes.
bool ReadTextMap(const std::vector<std::string>& rows, LevelData& level, std::string& error);

// The map as text in the shortest cells, lines ended by a line break; ReadTextMap reads it back. A value
// outside the enumerations is written as Ignore.
std::string WriteTextMap(const MapGrid& grid);

}  // namespace level
