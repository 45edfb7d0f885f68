/*
 * Holds the level choice and a few switches as program-wide values, works out which level follows
 * the chosen one, and registers a reset hook that puts the start values back.
 */
#include "puzzle/data/GlobalData.h"

#include "engine/core/ResetHooks.h"

namespace level {

namespace {
constexpr const char* kStartMap = "map1";
constexpr const char* kStartNextMap = "SecondMap";
constexpr int32_t kStartMapNumber = 1;
}  // namespace

// Defined here rather than inline, so whoever touches them links the reset below.
std::vector<std::string> GlobalData::levelNames;
std::string GlobalData::mapSelectedInMenu = kStartMap;
std::string GlobalData::nextMap = kStartNextMap;
int32_t GlobalData::currentMapNumber = kStartMapNumber;
bool GlobalData::skipSplash = false;
int32_t GlobalData::currentLevelNumber = 0;
bool GlobalData::devKeys = false;

namespace {
// The hook is registered as a side effect of this initialiser; the bool itself is not read.
[[maybe_unused]] const bool kForgottenByEachRuntime = engine::AddResetHook(&GlobalData::Reset);
}  // namespace

int32_t GlobalData::SetNextLevel() {
    currentMapNumber = 0;
    for (size_t i = 0; i < levelNames.size(); ++i) {
        if (levelNames[i] != mapSelectedInMenu) continue;
        if (i + 1 < levelNames.size()) {
            // With the names map1, map2, map3 and map2 selected, i is 1, so nextMap becomes map3
            // and the one-based number is 2.
            nextMap = levelNames[i + 1];
            currentMapNumber = static_cast<int32_t>(i + 1);
        } else {
            nextMap = "None";
        }
    }
    return currentMapNumber;
}

void GlobalData::Reset() {
    levelNames.clear();
    mapSelectedInMenu = kStartMap;
    nextMap = kStartNextMap;
    currentMapNumber = kStartMapNumber;
    skipSplash = false;
    currentLevelNumber = 0;
    devKeys = false;
}

}  // namespace level
