#pragma once

#include <string_view>

// Every scene of the game with its build index, for the code that loads a scene or asks which one is
// shown. The scene builders register themselves under these.
namespace scene_names {

struct Scene {
    std::string_view name;
    int buildIndex;
};

// The title screen and the level grid; the game starts here.
inline constexpr Scene kLevelChooser{"LevelChooser", 0};
inline constexpr Scene kPlayLevel{"PlayLevel", 1};
inline constexpr Scene kCertificate{"Certificate", 2};
// The end scene after the last level.
inline constexpr Scene kWinScreen{"WinScreen", 3};
// A small board with one of each UI control, for trying the engine out.
inline constexpr Scene kTest{"Test", 4};

inline constexpr Scene kAll[] = {kLevelChooser, kPlayLevel, kCertificate, kWinScreen, kTest};

}  // namespace scene_names
