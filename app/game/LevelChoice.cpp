/*
 * Looks a level up by name in the loaded level folder and fills the GlobalData statics for it.
 * Files in the play order are searched before the left-out ones, and the statics are written only
 * after a match is found.
 */
#include "app/game/LevelChoice.h"

#include <algorithm>

#include "menus/screens/LevelList.h"
#include "puzzle/data/GlobalData.h"
#include "puzzle/data/LevelData.h"

namespace app::game {

namespace {

const menus::LevelFile* Named(const std::vector<menus::LevelFile>& files, const std::string& name) {
    const auto found = std::find_if(files.begin(), files.end(), [&](const menus::LevelFile& file) {
        return file.data && (file.data->mapName == name || file.assetName == name);
    });
    // The pointer leads into `files`, so it is good only while the caller's vector lives
    // unchanged.
    return found == files.end() ? nullptr : &*found;
}

// A map with "Scene" in its name gets 0 and uses up no number: A, SceneB, C become 1, 0, 2.
int32_t NumberOf(const level::LevelData& data, int32_t& next) {
    return data.mapName.find("Scene") != std::string::npos ? 0 : next++;
}

}  // namespace

bool ChooseLevel(const std::string& name) {
    const menus::LevelFolder folder = menus::LoadLevelFolder();
    const menus::LevelFile* chosen = Named(folder.ordered, name);
    const bool listed = chosen != nullptr;
    if (!listed) chosen = Named(folder.leftOut, name);
    if (chosen == nullptr) return false;
    level::GlobalData::levelNames.clear();
    int32_t number = 1;
    for (const menus::LevelFile& file : folder.ordered) {
        if (!file.data) continue;
        level::GlobalData::levelNames.push_back(file.data->mapName);
        file.data->mapNumber = NumberOf(*file.data, number);
    }
    // A level the play order leaves out is played as if it came last: numbered after the others, with no
    // next level.
    if (!listed) {
        level::GlobalData::levelNames.push_back(chosen->data->mapName);
        chosen->data->mapNumber = NumberOf(*chosen->data, number);
    }
    level::GlobalData::mapSelectedInMenu = chosen->data->mapName;
    // Comes last, when both the list and the choice are filled in.
    level::GlobalData::SetNextLevel();
    return true;
}

}  // namespace app::game
