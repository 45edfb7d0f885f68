/*
 * Loads real game data through the resource system, from the folder the build fills and from a
 * temporary one holding a broken level. InstallGameResources comes first, since it ties paths such
 * as "MapFiles/..." to files under the given root. Log captures then show whether a load was
 * silent or complained.
 */
#include "app/game/GameResources.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "puzzle/data/LevelData.h"

namespace app::game {
namespace {

namespace fs = std::filesystem;

class GameResourcesTest : public ::testing::Test {
protected:
    // The installed files and loaded assets are reached through static calls and would outlast the
    // test, so both are dropped here before another test installs a different root.
    ~GameResourcesTest() override {
        engine::ResourceFiles::Uninstall();
        engine::Resources::UnloadAll();
    }
};

TEST_F(GameResourcesTest, EveryLevelTheBuildCopiedLoadsAsALevelRecord) {
    InstallGameResources(WUMPETS_RESOURCES_DIR);
    // Starts after the installation, so only what listing and loading say is counted.
    engine::ScopedLogCapture log;
    const auto paths = engine::Resources::PathsIn<level::LevelData>("MapFiles");
    // Without a minimum, an empty folder would skip the loop below and pass with nothing checked.
    ASSERT_GE(paths.size(), 2u) << "the build copies the level files into " << WUMPETS_RESOURCES_DIR;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const auto level = engine::Resources::Load<level::LevelData>(path);
        ASSERT_TRUE(level);
        EXPECT_FALSE(level->mapName.empty());
        // Equal pointers: the second load hands out the same object and does not read the file
        // into a new one.
        EXPECT_EQ(engine::Resources::Load<level::LevelData>(path), level);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u);
    // The play order sits beside them as text, and is no level.
    EXPECT_TRUE(engine::Resources::Load<engine::TextAsset>("MapFiles/LevelOrder"));
    EXPECT_EQ(engine::Resources::TryLoad<level::LevelData>("MapFiles/LevelOrder"), nullptr);
    // Only MapFiles holds levels: another JSON file is not read as one.
    EXPECT_EQ(engine::Resources::TryLoad<level::LevelData>("Audio/Music/Playlists"), nullptr);
}

TEST_F(GameResourcesTest, SoundClipsLoadFromTheAudioFolder) {
    InstallGameResources(WUMPETS_RESOURCES_DIR);
    engine::ScopedLogCapture log;
    const auto clip = engine::Resources::Load<engine::AudioClip>("Audio/Sfx/ButtonPress");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->hasSamples());
    EXPECT_GT(clip->length(), 0.0f);
    EXPECT_EQ(engine::Resources::Load<engine::AudioClip>("Audio/Sfx/ButtonPress"), clip);
    EXPECT_GE(engine::Resources::PathsIn<engine::AudioClip>("Audio/Music").size(), 1u);
    // Stricter than the level test, which counts warnings and errors: here a line of any severity
    // fails.
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(GameResourcesTest, ARefusedLevelFileIsOneErrorLineAndNoLevel) {
    const fs::path root =
        fs::temp_directory_path() / ("wumpets-game-resources-" + std::to_string(::getpid()));
    fs::create_directories(root / "MapFiles");
    // The JSON stops after the colon, so the file exists and is found but cannot be parsed.
    std::ofstream(root / "MapFiles/Broken.json") << "{\"mapName\": ";
    InstallGameResources(root);
    {
        engine::ScopedLogCapture log;
        EXPECT_EQ(engine::Resources::TryLoad<level::LevelData>("MapFiles/Broken"), nullptr);
        // The second try must fail as quietly as a known failure: two attempts, yet one error line
        // in total.
        EXPECT_EQ(engine::Resources::TryLoad<level::LevelData>("MapFiles/Broken"), nullptr);
        // Fatal, because front() on an empty list of lines would be undefined.
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_NE(log.Lines().front().text.find("Broken.json"), std::string::npos)
            << log.Lines().front().text;
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace app::game
