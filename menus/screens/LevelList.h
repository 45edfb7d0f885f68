#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace level {
class LevelData;
}

namespace menus {

// One entry of the play order: the level record and the name of the asset it was loaded from
// ("Scene01_HelloFriend"), which is what tells a dialogue level's button to show its icon.
struct LevelFile {
    std::string assetName;
    std::shared_ptr<level::LevelData> data;
};

// The names of a play-order text: one mapName per line; blank lines and lines starting with '#' are
// skipped, and surrounding spaces (and a Windows line end) are trimmed.
std::vector<std::string> ParseLevelOrder(std::string_view text);

// Every level of "MapFiles": those in the play order, in its order, and those it leaves out.
struct LevelFolder {
    std::vector<LevelFile> ordered;
    std::vector<LevelFile> leftOut;
};

// The levels of "MapFiles" in the order of "MapFiles/LevelOrder". Names the order lists but no level
// has are logged and skipped; a level file the order leaves out is named once per run in the log, so
// that its author knows why the menu does not offer it. Without a usable order (missing, empty, or
// naming no known level) every level of the folder is taken in asset order, so the menu still offers
// something to play.
LevelFolder LoadLevelFolder();
std::vector<LevelFile> LoadLevelFiles();

// Puzzle levels (those whose mapName has no "Scene") in the list.
int CountPuzzleLevels(const std::vector<LevelFile>& levels);

}  // namespace menus
