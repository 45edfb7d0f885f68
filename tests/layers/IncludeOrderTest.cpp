// Reads every #include of the game's own code and fails on one that points up the order of the layers.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The folders from the bottom up. A file may include from its own folder unit, from units of a lower rank,
// and from units of the same rank (peers listed together). A folder is found by its longest matching
// prefix, so a new sub-folder sits where its parent does (a new folder in world/ is a world view, in
// menus/ a screen). Pure units may take nothing from the engine but its log and asserts.
struct Unit {
    std::string_view prefix;
    int rank;
    bool pure = false;
};
constexpr Unit kOrder[] = {
    {"engine", 0},
    {"support", 1},
    {"assets/manifest", 1},  // the art's colour table, shared by the picture tools and the scenes
    {"puzzle/types", 2, true},
    {"level/data", 3, true},
    {"telemetry/recording", 4, true},
    {"puzzle", 5, true},  // the simulation and the program model
    {"telemetry", 6},     // manager, storage, poster, log
    {"platform", 7},
    {"world/task", 8},
    {"world/anim", 8},
    {"menus/frame", 9},  // fader, win panel, dialogue, music and sound, small UI
    {"world", 10},       // views and conjuror
    {"level", 11},
    {"editing", 12},
    {"menus", 13},  // the screens
    {"scenes", 14},
    {"app", 15},
    {"assets", 16},  // build-time tools
};
// What pure code may take from the engine: the small libraries with no scene behind them (engine_log,
// engine_file_read).
constexpr std::string_view kPureEngine[] = {"engine/core/Log.h", "engine/core/Assert.h",
                                            "engine/resources/FileRead.h"};
// Folders that are not part of the product (tests, benchmarks, build helpers) and may include anything.
constexpr std::string_view kOutside[] = {"tests", "bench", "cmake"};

const Unit* UnitOf(std::string_view path) {
    const Unit* best = nullptr;
    for (const Unit& unit : kOrder) {
        const bool inside = path.substr(0, unit.prefix.size()) == unit.prefix &&
                            (path.size() == unit.prefix.size() || path[unit.prefix.size()] == '/');
        if (inside && (best == nullptr || unit.prefix.size() > best->prefix.size())) best = &unit;
    }
    return best;
}

std::string TopFolder(std::string_view path) {
    return std::string(path.substr(0, path.find('/')));
}

// Empty when `file` may include `included`, else why not.
std::string Problem(std::string_view file, std::string_view included) {
    const Unit* from = UnitOf(file);
    if (from == nullptr) return "the folder " + TopFolder(file) + "/ has no place in the order of the layers";
    const std::string top = TopFolder(included);
    if (std::find(std::begin(kOutside), std::end(kOutside), top) != std::end(kOutside))
        return "product code may not include from " + top + "/";
    const Unit* to = UnitOf(included);
    if (to == nullptr) return "";  // not a folder of ours (a generated header, a library)
    if (from->pure && to->prefix == "engine" &&
        std::find(std::begin(kPureEngine), std::end(kPureEngine), included) == std::end(kPureEngine))
        return std::string(from->prefix) +
               "/ is pure: from the engine it may include only its log and asserts";
    if (from->pure && !to->pure && to->prefix != "engine")
        return std::string(from->prefix) + "/ is pure and may not include from " + std::string(to->prefix) +
               "/";
    if (to->rank > from->rank)
        return std::string(from->prefix) + "/ is below " + std::string(to->prefix) +
               "/ in the order of the layers";
    return "";
}

struct Include {
    std::string file;
    int line;
    std::string included;
};

bool IsSource(const fs::path& path) {
    const std::string extension = path.extension().string();
    return extension == ".h" || extension == ".hpp" || extension == ".cpp" || extension == ".cc";
}

// Every quoted include of the product's sources, with paths relative to the repository root.
std::vector<Include> ReadIncludes(const fs::path& root, std::vector<std::string>& unplaced) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> found;
    for (const fs::directory_entry& top : fs::directory_iterator(root)) {
        const std::string name = top.path().filename().string();
        if (!top.is_directory() || name.starts_with(".") || name.starts_with("build") ||
            std::find(std::begin(kOutside), std::end(kOutside), name) != std::end(kOutside))
            continue;
        bool hasSources = false;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top.path())) {
            if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
            hasSources = true;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            std::string text;
            for (int line = 1; std::getline(in, text); ++line) {
                std::smatch match;
                if (std::regex_search(text, match, include)) found.push_back({file, line, match[1]});
            }
        }
        if (hasSources && UnitOf(name) == nullptr) unplaced.push_back(name);
    }
    return found;
}

TEST(IncludeOrderTest, TheTableReadsTheOrderOfTheLayers) {
    struct Case {
        const char* file;
        const char* included;
        bool allowed;
    };
    const Case cases[] = {
        {"support/tween/Tweener.h", "engine/core/Component.h", true},
        {"engine/core/Runtime.h", "support/core/Pair.h", false},
        {"puzzle/sim/Controller.cpp", "engine/core/Log.h", true},
        {"puzzle/sim/Controller.cpp", "engine/core/Time.h", false},
        {"level/data/LevelFile.cpp", "engine/resources/FileRead.h", true},
        {"level/data/LevelFile.cpp", "engine/resources/Resources.h", false},
        {"puzzle/sim/Controller.cpp", "level/data/LevelData.h", true},
        {"puzzle/program/Program.cpp", "telemetry/recording/EventRecorder.h", true},
        {"level/data/LevelData.h", "puzzle/sim/Controller.h", false},
        {"puzzle/types/Position.h", "support/core/Pair.h", false},
        {"telemetry/manager/Manager.cpp", "telemetry/recording/EventRecorder.h", true},
        {"telemetry/recording/EventRecorder.h", "telemetry/manager/Manager.h", false},
        {"platform/overlay/Overlay.cpp", "telemetry/manager/Manager.h", true},
        {"world/anim/TextureAnimator.cpp", "world/task/Task.h", true},
        {"world/task/Task.cpp", "world/anim/TextureAnimator.h", true},
        {"menus/frame/Fader.cpp", "world/anim/TextureAnimator.h", true},
        {"world/view/WumpetView.cpp", "menus/frame/Fader.h", true},
        {"menus/frame/Fader.cpp", "world/view/WumpetView.h", false},
        {"world/anim/TextureAnimator.cpp", "menus/frame/Fader.h", false},
        {"world/conjure/Conjuror.cpp", "level/play/GameManager.h", false},
        {"level/play/GameManager.cpp", "world/view/WumpetView.h", true},
        {"editing/input/InputManager.cpp", "level/play/GameManager.h", true},
        {"level/play/GameManager.cpp", "editing/input/InputManager.h", false},
        {"menus/screens/Chooser.cpp", "editing/input/InputManager.h", true},
        {"editing/menus/NodeMenu.cpp", "menus/screens/Chooser.h", false},
        {"scenes/playlevel/PlayLevel.cpp", "menus/screens/Chooser.h", true},
        {"menus/screens/Chooser.cpp", "scenes/common/Spawn.h", false},
        {"app/game/GameMain.cpp", "scenes/registry/SceneRegistry.h", true},
        {"scenes/registry/SceneRegistry.cpp", "app/game/CommandLine.h", false},
        {"engine/core/Runtime.cpp", "tests/engine/core/Fixture.h", false},
        {"engine/ui/Text.cpp", "stb_truetype.h", true},
        {"scenes/templates/WorldTemplates.cpp", "assets/manifest/PictureColours.h", true},
        {"world/view/WumpetView.cpp", "assets/tools/audio/Song.h", false},
        {"tools/Thing.cpp", "engine/core/Log.h", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " -> " + c.included);
        EXPECT_EQ(Problem(c.file, c.included).empty(), c.allowed) << Problem(c.file, c.included);
    }
}

TEST(IncludeOrderTest, NoIncludePointsUpTheLayers) {
    const fs::path root = WUMPETS_SOURCE_DIR;
    std::vector<std::string> unplaced;
    const std::vector<Include> includes = ReadIncludes(root, unplaced);
    ASSERT_GT(includes.size(), 100u) << "the sources were not found under " << root;
    for (const std::string& folder : unplaced)
        ADD_FAILURE() << "the folder " << folder << "/ has sources but no place in the order of the layers";
    for (const Include& include : includes) {
        const std::string problem = Problem(include.file, include.included);
        if (!problem.empty())
            ADD_FAILURE() << include.file << ":" << include.line << ": includes \"" << include.included
                          << "\": " << problem;
    }
}

}  // namespace
