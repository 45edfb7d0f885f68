/*
 * Loads the first scene on the headless backend with the built resources and inspects what its
 * sprites show. It looks at the pictures after one frame, then lets time pass to see one character
 * change its sprite, and last reads the log for pictures that were not found.
 */
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/game/GameResources.h"
#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/resources/TextureLoader.h"
#include "scenes/registry/SceneRegistry.h"

namespace app::game {
namespace {

class TitleLookTest : public engine::testing::HeadlessFixture {
protected:
    void TearDown() override {
        // Overriding replaces the fixture's own TearDown, so it has to be called here.
        HeadlessFixture::TearDown();
        engine::ResourceFiles::Uninstall();
    }
};

// The first scene shows the built pictures (none of them the magenta stand-in) and its characters move.
TEST_F(TitleLookTest, TheLevelChooserShowsTheTitlePicturesAndAnimates) {
    // Resources and scenes are both set up before the load, which needs them.
    InstallGameResources(WUMPETS_RESOURCES_DIR);
    scenes::RegisterAll();
    engine::ScopedLogCapture log;
    ASSERT_TRUE(Runtime().LoadSceneNow("LevelChooser"));
    RunFrames(1);
    ASSERT_NE(engine::Camera::main(), nullptr);

    std::set<std::string> shown;
    const engine::SpriteRenderer* wumpet = nullptr;
    // Only root objects are visited; a sprite on a child is not checked.
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        const auto* renderer = root->GetComponent<engine::SpriteRenderer>();
        if (renderer == nullptr) continue;
        ASSERT_TRUE(renderer->sprite && renderer->sprite->texture) << root->name;
        EXPECT_FALSE(engine::render::IsPlaceholder(*renderer->sprite->texture)) << root->name;
        shown.insert(root->name);
        if (root->name == "HappyWumpet") wumpet = renderer;
    }
    EXPECT_TRUE(shown.count("Backdrop") == 1 && shown.count("Logo") == 1 && shown.count("LostSoul") == 1);
    ASSERT_NE(wumpet, nullptr);
    const auto firstFrame = wumpet->sprite;
    RunSeconds(0.25);
    // Compares the sprite itself, so an animation that was back on its first frame after exactly
    // 0.25 s would fail.
    EXPECT_NE(wumpet->sprite, firstFrame);
    // Every picture was found; an offline game may still warn about its network.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    // Catches resource messages of any severity, including warnings the error count lets through.
    EXPECT_FALSE(log.Contains("Resources:"));
    EXPECT_TRUE(log.Contains("Menu: LevelChooser offers"));
}

}  // namespace
}  // namespace app::game
