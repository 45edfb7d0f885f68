#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/headless/HeadlessFixture.h"
#include "puzzle/data/LevelData.h"

namespace level {
class GameManager;
}

namespace scenes::playlevel::testing {

// The real "PlayLevel" scene on the headless backend, with the game's resources, stored settings in a
// fresh folder and fixture levels registered beside the shipped ones.
class PlayLevelFixture : public engine::testing::HeadlessFixture {
protected:
    PlayLevelFixture();
    ~PlayLevelFixture() override;
    void TearDown() override;

    // Registers the level, chooses it as the menu would (with `next` after it) and loads the scene.
    void Start(const std::shared_ptr<level::LevelData>& level, const std::string& next = "None");
    level::GameManager& Manager();
    // The active object at a path, or null.
    static engine::GameObject* Object(const std::string& path);
    // Presses the active button of that name; false when there is none.
    static bool Press(const std::string& name);

private:
    std::filesystem::path dataDir_;
};

}  // namespace scenes::playlevel::testing
