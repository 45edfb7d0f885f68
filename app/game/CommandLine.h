#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app::game {

struct GameOptions {
    bool headless = false;
    // Frames to run before exiting; none runs until the game quits.
    std::optional<std::int64_t> frames;
    // Empty: the scene with build index 0.
    std::string scene;
    // Non-empty: start in "PlayLevel" with the level of this mapName chosen, as the menu would choose it.
    std::string level;
    std::string dataDir;
    // Empty: WUMPETS_ASSETS_DIR, then the build's resource folder, then one beside the executable.
    std::string assetsDir;
    // Non-empty: the last frame is written to this PNG file before the game exits.
    std::string screenshotAtEnd;
    // Non-empty: play this script (see engine/script/Script.h); the run ends with it, exit 1 at a failing
    // line.
    std::string script;
    // The window's size in points (the real backend), or the screen's in pixels (headless). None: 1280 x 720.
    std::optional<std::pair<int, int>> windowSize;
    // Non-empty: at exit, one JSON object with the run's frame times, CPU and memory goes to this file.
    std::string stats;
    // The developer shortcuts; also switched on by WUMPETS_DEV_KEYS=1.
    bool devKeys = false;
    bool help = false;
    bool version = false;
};

struct ParsedCommandLine {
    GameOptions options;
    // Non-empty when the command line is unusable; a one-line reason.
    std::string error;
};

// Accepts "--option value" and "--option=value".
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// --dev-keys, or WUMPETS_DEV_KEYS (its value, null when unset) set to exactly "1".
bool DevKeysWanted(const GameOptions& options, const char* environmentValue);

// The --help text.
std::string UsageText();

}  // namespace app::game
