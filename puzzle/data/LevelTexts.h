#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "puzzle/data/LevelData.h"

namespace level {

// The context of a level's name among the translations: a name is a title, and the same English words in
// a sentence may need other ones.
inline constexpr std::string_view kLevelNameContext = "level name";

// One text of a level that the player sees.
struct LevelText {
    std::string_view field;
    std::string_view context;
    const std::string* text = nullptr;
};

// The level's shown texts that are not empty, in field order: its name, the hint and the dialogue's lines
// and answers.
std::vector<LevelText> ShownTexts(const LevelData& data);

}  // namespace level
