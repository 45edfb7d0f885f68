/*
 * Builds the menu's level list from a folder of level records and a text that gives their order.
 * LoadLevelFolder indexes the records by mapName, looks up each name from ParseLevelOrder, and
 * then collects the records the order did not use. The entries share ownership of the records, so
 * a change made through one list shows in the others.
 */
#include "menus/screens/LevelList.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "puzzle/data/LevelData.h"

namespace menus {

namespace {
constexpr std::string_view kFolder = "MapFiles";
constexpr std::string_view kOrder = "MapFiles/LevelOrder";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string AssetName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

std::vector<std::string> ParseLevelOrder(std::string_view text) {
    std::vector<std::string> names;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        if (!line.empty() && line.front() != '#') names.emplace_back(line);
        // The last line may have no newline. Leaving here matters because npos + 1 wraps to 0, so
        // nothing would be removed and the loop would not end.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return names;
}

LevelFolder LoadLevelFolder() {
    const std::vector<std::string> paths = engine::Resources::PathsIn<level::LevelData>(kFolder);
    const auto records = engine::Resources::LoadAll<level::LevelData>(kFolder);
    std::vector<LevelFile> all;
    std::map<std::string, std::size_t, std::less<>> byName;
    // Paths and records are paired by index, so both calls must list the folder in the same order;
    // the double bound guards against lists of different lengths.
    for (std::size_t i = 0; i < records.size() && i < paths.size(); ++i) {
        if (!records[i]) continue;
        // emplace keeps the first record when two share a mapName, so the order text reaches that
        // one. The index is taken before the push, so it points at the entry added next.
        byName.emplace(records[i]->mapName, all.size());
        all.push_back({AssetName(paths[i]), records[i]});
    }

    std::vector<LevelFile> ordered;
    const auto order = engine::Resources::TryLoad<engine::TextAsset>(kOrder);
    if (order) {
        for (const std::string& name : ParseLevelOrder(order->text)) {
            const auto found = byName.find(name);
            if (found == byName.end()) {
                engine::Log::Warning("Menu: the play order names '" + name +
                                     "', which no level has; skipped");
                continue;
            }
            ordered.push_back(all[found->second]);
        }
    }
    if (ordered.empty()) {
        engine::Log::Error(std::string("Menu: no usable play order in '") + std::string(kOrder) +
                           "'; offering every level in file order");
        return {all, {}};
    }
    LevelFolder folder{std::move(ordered), {}};
    // Being static, the set outlives the call, so repeated loads in one run do not log the same
    // file again.
    static std::set<std::string> reported;
    for (const LevelFile& file : all) {
        // Records are compared by pointer, not by name, so a second file with an already listed
        // mapName still counts as left out.
        const bool listed = std::any_of(folder.ordered.begin(), folder.ordered.end(),
                                        [&](const LevelFile& held) { return held.data == file.data; });
        if (listed) continue;
        folder.leftOut.push_back(file);
        if (reported.insert(file.assetName).second) {
            engine::Log::Info("Menu: the level file '" + file.assetName + "' (mapName '" +
                              file.data->mapName + "') is not in the play order '" + std::string(kOrder) +
                              "', so the menu does not offer it (--level plays it)");
        }
    }
    return folder;
}

std::vector<LevelFile> LoadLevelFiles() {
    return LoadLevelFolder().ordered;
}

int CountPuzzleLevels(const std::vector<LevelFile>& levels) {
    int count = 0;
    for (const LevelFile& file : levels)
        if (file.data && file.data->mapName.find("Scene") == std::string::npos) ++count;
    return count;
}

}  // namespace menus
