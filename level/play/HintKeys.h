#pragma once

#include <cstdint>
#include <string>

namespace level {

// Stored settings of the staged help, per level: how often each stage (1 to 3) was used, and the highest
// stage used in the attempt that last won the level (0: won without it).
inline std::string HintStageKey(const std::string& mapName, int32_t stage) {
    return mapName + "-HintStage" + std::to_string(stage) + "Uses";
}
inline std::string HintStageAtWinKey(const std::string& mapName) {
    return mapName + "-HintStageAtWin";
}

}  // namespace level
