/*
 * Picks a level by its mapName, outside the menu, by filling the static GlobalData fields; the
 * name is checked first, so a failed call changes none of them.
 */
#include "app/game/LevelChoice.h"

#include <algorithm>

#include "level/data/GlobalData.h"
#include "level/data/LevelData.h"
#include "menus/screens/LevelList.h"

namespace app::game {

bool ChooseLevel(const std::string& mapName) {
    const std::vector<menus::LevelFile> files = menus::LoadLevelFiles();
    const bool known = std::any_of(files.begin(), files.end(), [&](const menus::LevelFile& file) {
        return file.data && file.data->mapName == mapName;
    });
    if (!known) return false;
    level::GlobalData::levelNames.clear();
    int32_t number = 1;
    for (const menus::LevelFile& file : files) {
        if (!file.data) continue;
        level::GlobalData::levelNames.push_back(file.data->mapName);
        // Names containing "Scene" get 0 and use up no number: "A", "SceneB", "C" become 1, 0, 2.
        file.data->mapNumber = file.data->mapName.find("Scene") != std::string::npos ? 0 : number++;
    }
    level::GlobalData::mapSelectedInMenu = mapName;
    level::GlobalData::SetNextLevel();
    return true;
}

}  // namespace app::game
