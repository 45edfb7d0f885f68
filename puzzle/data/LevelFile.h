#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "puzzle/data/LevelData.h"

namespace level {

inline constexpr std::size_t kMaxLevelFileBytes = 8u << 20;

// Level files: one JSON object whose members are the LevelData fields, in field order, in UTF-8, at most
// kMaxLevelFileBytes. Width, Height (at least 1 each) and _savedMap (Width x Height tiles) must be there;
// other missing members take the record's defaults; unknown members are ignored. A refused file leaves `out`
// untouched and sets `error` to one line naming the file and the member; these functions do not log,
// so the caller writes that line once.
bool LoadLevelFile(const std::string& path, LevelData& out, std::string& error);
bool ParseLevelJson(std::string_view text, const std::string& sourceName, LevelData& out, std::string& error);

// The record as a level file (pretty-printed, members in field order). verts is written only when
// given, so a tile without verts stays without.
std::string WriteLevelJson(const LevelData& data);

}  // namespace level
