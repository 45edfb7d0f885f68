#pragma once

#include <cstdlib>
#include <string>

#include "app/game/GameResources.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SingleInstance.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/ui/Text.h"
#include "platform/ads/DynamicAdManager.h"
#include "platform/overlay/ZentrioUIManager.h"
#include "scenes/overlay/OverlayScene.h"
#include "tests/platform/PlatformFixture.h"

namespace Corvane::Zentrio::testing {

// The overlay as the game places it, with the built pictures and texts, over an empty start scene (build
// index 0, so it signs in from stored tokens and gets the menu's tray ad) and an empty second scene.
class OverlayFixture : public PlatformFixture {
protected:
    OverlayFixture() {
        app::game::InstallGameResources(WUMPETS_RESOURCES_DIR);
        engine::SceneManager::RegisterScene("Start", 0, [] {});
        engine::SceneManager::RegisterScene("Elsewhere", 1, [] {});
        scenes::overlay::RegisterOverlay();
    }
    ~OverlayFixture() override { engine::ResourceFiles::Uninstall(); }

    // Loads the start scene and lets the overlay start.
    void Open() {
        ASSERT_TRUE(Runtime().LoadSceneNow("Start"));
        RunFrames(2);
        ASSERT_TRUE(engine::SingleInstance<ZentrioUIManager>());
    }

    // The overlay and its ad manager; a test that reaches them before they exist stops there.
    static ZentrioUIManager* ui() { return Alive(engine::SingleInstance<ZentrioUIManager>()); }
    static DynamicAdManager* ads() { return Alive(engine::SingleInstance<DynamicAdManager>()); }
    template <class T>
    static T* Alive(T* object) {
        if (object == nullptr) {
            ADD_FAILURE() << "the overlay is not there";
            std::abort();
        }
        return object;
    }
    static std::string TextOf(const char* objectName) {
        engine::GameObject* object = engine::GameObject::Find(objectName);
        const engine::Text* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
        return text != nullptr ? text->text : "<no " + std::string(objectName) + ">";
    }
    static bool Shows(const engine::Ref<SimplePanel>& panel) { return panel && panel->showing; }
};

}  // namespace Corvane::Zentrio::testing
