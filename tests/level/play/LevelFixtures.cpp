/*
 * Builds small levels from rows of text for the level tests and puts them, and two plain ground
 * textures, into the resource registry. The loader later finds a level there by its map name, so a
 * level has to be registered before it is loaded.
 */
#include "tests/level/play/LevelFixtures.h"

#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

namespace level::testing {

std::shared_ptr<LevelData> MakeLevel(const std::string& name, const std::vector<std::string>& rows,
                                     const std::vector<simfixture::Program>& programs) {
    auto level = std::make_shared<LevelData>(simfixture::MakeLevel(rows, {}, programs));
    level->mapName = name;
    level->mapNumber = 3;
    return level;
}

// The key is built from mapName at the time of the call, so a level renamed afterwards is still
// registered under its old name.
void RegisterLevel(const std::shared_ptr<LevelData>& level) {
    engine::Resources::Register<LevelData>("MapFiles/" + level->mapName, level);
}

void RegisterGroundTextures() {
    engine::Resources::Register<engine::Texture2D>("GroundTextures/BasicGround/00",
                                                   std::make_shared<engine::Texture2D>(4, 4, "basic"));
    engine::Resources::Register<engine::Texture2D>("GroundTextures/DarkGround/00",
                                                   std::make_shared<engine::Texture2D>(4, 4, "dark"));
}

}  // namespace level::testing
