/*
 * Runs the real PlayLevel scene for tests. The constructor picks a data folder, installs the
 * resources and registers the scenes before a test loads anything. Start fills the GlobalData
 * statics the scene is chosen by, loads it and runs one frame; the lookups below search afresh on
 * each call, so they follow a scene loaded later. TearDown runs before the destructor, which
 * closes the stored settings and then deletes their folder.
 */
#include "tests/scenes/playlevel/PlayLevelFixture.h"

#include "app/game/GameResources.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "level/play/GameManager.h"
#include "puzzle/data/GlobalData.h"
#include "scenes/registry/SceneRegistry.h"
#include "tests/level/play/LevelFixtures.h"

namespace scenes::playlevel::testing {

PlayLevelFixture::PlayLevelFixture() {
    // The test's name keeps tests in different folders; it is available here because the fixture
    // is constructed while its test is current.
    dataDir_ = std::filesystem::temp_directory_path() /
               ("wumpets-playlevel-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier run with the same seed and name leaves the same path behind.
    std::filesystem::remove_all(dataDir_);
    engine::SetPersistentDataPath(dataDir_.string());
    app::game::InstallGameResources(WUMPETS_RESOURCES_DIR);
    scenes::RegisterAll();
}

PlayLevelFixture::~PlayLevelFixture() {
    engine::PlayerPrefs::Close();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

void PlayLevelFixture::TearDown() {
    // The base tears down while the resources are still installed.
    engine::testing::HeadlessFixture::TearDown();
    engine::ResourceFiles::Uninstall();
}

void PlayLevelFixture::Start(const std::shared_ptr<level::LevelData>& level, const std::string& next) {
    level::testing::RegisterLevel(level);
    level::GlobalData::levelNames = {level->mapName};
    // "None" stands for no following level.
    if (next != "None") level::GlobalData::levelNames.push_back(next);
    level::GlobalData::mapSelectedInMenu = level->mapName;
    level::GlobalData::nextMap = "None";
    level::GlobalData::SetNextLevel();
    Runtime().LoadSceneNow("PlayLevel");
    RunFrames(1);
}

level::GameManager& PlayLevelFixture::Manager() {
    engine::GameObject* object = engine::GameObject::Find("GameManager");
    WUMPETS_ASSERT(object != nullptr);
    return *object->GetComponent<level::GameManager>();
}

engine::GameObject* PlayLevelFixture::Object(const std::string& path) {
    return engine::GameObject::Find(path);
}

bool PlayLevelFixture::Press(const std::string& name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    auto* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
    // A disabled button counts as a failed press, so tests can assert on it.
    if (button == nullptr || !button->IsInteractable()) return false;
    button->Press();
    return true;
}

}  // namespace scenes::playlevel::testing
