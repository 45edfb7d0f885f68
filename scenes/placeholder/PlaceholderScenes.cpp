#include "scenes/placeholder/PlaceholderScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "scenes/chooser/TitleLook.h"

namespace scenes::placeholder {

namespace {
void MakePlaceholder(const std::string& name) {
    engine::Log::Info("Scene '" + name + "' is a placeholder: its real builder does not exist yet");
    engine::GameObject::Create(name + "Placeholder");
}
}  // namespace

void RegisterPlaceholderScene(const std::string& name, int buildIndex) {
    // The lambda keeps its own copy of the name, because the caller's string may be gone when the
    // callback runs.
    engine::SceneManager::RegisterScene(name, buildIndex, [name] { MakePlaceholder(name); });
}

void RegisterPlaceholderScenes() {
    // Registered directly rather than through RegisterPlaceholderScene, since its callback also
    // builds the title look.
    engine::SceneManager::RegisterScene("LevelChooser", 0, [] {
        MakePlaceholder("LevelChooser");
        chooser::BuildTitleLook();
    });
    RegisterPlaceholderScene("PlayLevel", 1);
    RegisterPlaceholderScene("Certificate", 2);
    RegisterPlaceholderScene("WinScreen", 3);
    RegisterPlaceholderScene("Test", 4);
}

}  // namespace scenes::placeholder
