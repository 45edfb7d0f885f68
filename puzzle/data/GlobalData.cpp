#include "puzzle/data/GlobalData.h"

namespace level {

int32_t GlobalData::SetNextLevel() {
    currentMapNumber = 0;
    for (size_t i = 0; i < levelNames.size(); ++i) {
        if (levelNames[i] != mapSelectedInMenu) continue;
        if (i + 1 < levelNames.size()) {
            nextMap = levelNames[i + 1];
            currentMapNumber = static_cast<int32_t>(i + 1);
        } else {
            nextMap = "None";
        }
    }
    return currentMapNumber;
}

}  // namespace level
