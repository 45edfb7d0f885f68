#include "scenes/placeholder/PlaceholderScenes.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace scenes::placeholder {

namespace {
void Register(const std::string& name, int buildIndex) {
    engine::SceneManager::RegisterScene(name, buildIndex, [name] {
        engine::Log::Info("Scene '" + name + "' is a placeholder: its real builder does not exist yet");
        engine::GameObject::Create(name + "Placeholder");
    });
}
}  // namespace

void RegisterPlaceholderScenes() {
    Register("LevelChooser", 0);
    Register("PlayLevel", 1);
    Register("Certificate", 2);
    Register("WinScreen", 3);
    Register("Test", 4);
}

}  // namespace scenes::placeholder
