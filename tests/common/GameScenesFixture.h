#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/game/GameResources.h"
#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "scenes/registry/SceneRegistry.h"

namespace tests {

// The game's real scenes on the headless backend: the built resources, every scene registered, and stored
// settings in a fresh folder named after the test, removed afterwards. Define WUMPETS_RESOURCES_DIR.
class GameScenesFixture : public engine::testing::HeadlessFixture {
protected:
    explicit GameScenesFixture(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        dataDir_ = std::filesystem::temp_directory_path() /
                   (prefix_ + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir_);
        engine::SetPersistentDataPath(dataDir_.string());
        app::game::InstallGameResources(WUMPETS_RESOURCES_DIR);
        scenes::RegisterAll();
    }
    void TearDown() override {
        HeadlessFixture::TearDown();
        engine::ResourceFiles::Uninstall();
        engine::PlayerPrefs::Close();
        engine::SetPersistentDataPath("");
        std::filesystem::remove_all(dataDir_);
    }

    std::filesystem::path dataDir_;

private:
    std::string prefix_;
};

}  // namespace tests
