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

// The top folders from the bottom up: a file may include from its own top folder and from lower ones.
// Pure folders may take nothing from the engine but its log, asserts, reset hooks and bounded file reader.
struct Unit {
    std::string_view prefix;
    int rank;
    bool pure = false;
};
constexpr Unit kOrder[] = {
    {"engine", 0},
    {"support", 1},
    {"puzzle", 2, true},  // thing types, level records, event records, simulation, program model, solver
    {"telemetry", 3},     // manager, storage, poster, log
    {"platform", 4},
    {"frame", 5},  // tasks, animators, fader, win panel, dialogue, music and sound, small UI
    {"world", 6},  // views and conjuror
    {"level", 7},
    {"editing", 8},
    {"menus", 9},  // the screens
    {"scenes", 10},
    {"app", 11},
    {"assets", 12},  // build-time tools
};
// What pure code may take from the engine: the small libraries with no scene behind them (engine_log,
// engine_file_read).
constexpr std::string_view kPureEngine[] = {"engine/core/Log.h", "engine/core/Assert.h",
                                            "engine/core/ResetHooks.h", "engine/resources/FileRead.h"};
// Folders that are not part of the product (tests, benchmarks, build helpers) and may include anything.
constexpr std::string_view kOutside[] = {"tests", "bench", "cmake"};

std::string TopFolder(std::string_view path) {
    return std::string(path.substr(0, path.find('/')));
}

const Unit* UnitOf(std::string_view path) {
    const std::string top = TopFolder(path);
    for (const Unit& unit : kOrder)
        if (unit.prefix == top) return &unit;
    return nullptr;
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
               "/ is pure: from the engine it may include only its log, asserts and reset hooks";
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
        {"puzzle/data/GlobalData.cpp", "engine/core/ResetHooks.h", true},
        {"puzzle/sim/Controller.cpp", "engine/core/Time.h", false},
        {"puzzle/data/LevelFile.cpp", "engine/resources/FileRead.h", true},
        {"puzzle/data/LevelFile.cpp", "engine/resources/Resources.h", false},
        {"puzzle/sim/Controller.cpp", "puzzle/data/LevelData.h", true},
        {"puzzle/data/LevelData.h", "puzzle/sim/Controller.h", true},  // one folder: its own order is free
        {"puzzle/types/Position.h", "support/core/Pair.h", false},
        {"telemetry/manager/Manager.cpp", "puzzle/recording/EventRecorder.h", true},
        {"puzzle/recording/EventRecorder.h", "telemetry/manager/Manager.h", false},
        {"platform/overlay/Overlay.cpp", "telemetry/manager/Manager.h", true},
        {"frame/pieces/Fader.cpp", "frame/anim/TextureAnimator.h", true},
        {"frame/pieces/Fader.cpp", "platform/overlay/Overlay.h", true},
        {"world/view/WumpetView.cpp", "frame/pieces/Fader.h", true},
        {"frame/pieces/Fader.cpp", "world/view/WumpetView.h", false},
        {"world/conjure/Conjuror.cpp", "level/play/GameManager.h", false},
        {"level/play/GameManager.cpp", "world/view/WumpetView.h", true},
        {"editing/input/InputManager.cpp", "level/play/GameManager.h", true},
        {"level/play/GameManager.cpp", "editing/input/InputManager.h", false},
        {"menus/screens/Chooser.cpp", "editing/input/InputManager.h", true},
        {"editing/menus/NodeMenu.cpp", "menus/screens/Chooser.h", false},
        {"scenes/playlevel/PlayLevel.cpp", "menus/screens/Chooser.h", true},
        {"menus/screens/Chooser.cpp", "scenes/common/CoverView.h", false},
        {"app/game/GameMain.cpp", "scenes/registry/SceneRegistry.h", true},
        {"scenes/registry/SceneRegistry.cpp", "app/game/CommandLine.h", false},
        {"engine/core/Runtime.cpp", "tests/engine/core/Fixture.h", false},
        {"engine/ui/Text.cpp", "stb_truetype.h", true},
        {"scenes/templates/WorldTemplates.cpp", "support/art/PictureColours.h", true},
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
