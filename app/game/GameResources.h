#pragma once

#include <filesystem>

namespace app::game {

// Points Resources at the built resource folder: pictures, sprites, text assets, the level records
// ("MapFiles/<name>" as level::LevelData) and the sound clips ("Audio/..." as AudioClip). A level file
// that is refused is logged once, with its reason.
void InstallGameResources(const std::filesystem::path& root);

}  // namespace app::game
