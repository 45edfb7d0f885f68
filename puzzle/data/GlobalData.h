#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace level {

// Values that live from application start to quit and carry the level choice between scenes.
struct GlobalData {
    static inline std::vector<std::string> levelNames;
    static inline std::string mapSelectedInMenu = "map1";
    static inline std::string nextMap = "SecondMap";
    static inline int32_t currentMapNumber = 1;
    static inline bool skipSplash = false;
    static inline int32_t currentLevelNumber = 0;
    // The grown-ups' shortcuts (wipe progress, unlock all, win at once, the test board) answer only
    // when the game was started with them switched on.
    static inline bool devKeys = false;

    // Recomputes nextMap and currentMapNumber from mapSelectedInMenu and levelNames; the last
    // occurrence of a repeated name decides. Returns currentMapNumber (0 when not in the list).
    static int32_t SetNextLevel();
};

}  // namespace level
