#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace level {

// Values that live from application start to quit and carry the level choice between scenes. Every runtime
// puts them back to these start values when it starts and when it ends.
struct GlobalData {
    static std::vector<std::string> levelNames;
    static std::string mapSelectedInMenu;
    static std::string nextMap;
    static int32_t currentMapNumber;
    static bool skipSplash;
    static int32_t currentLevelNumber;
    // The grown-ups' shortcuts (wipe progress, unlock all, win at once, the test board) answer only
    // when the game was started with them switched on.
    static bool devKeys;

    // Recomputes nextMap and currentMapNumber from mapSelectedInMenu and levelNames; the last
    // occurrence of a repeated name decides. Returns currentMapNumber (0 when not in the list).
    static int32_t SetNextLevel();
    // Back to the start values.
    static void Reset();
};

}  // namespace level
