#include "engine/core/SceneManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

void SceneManager::RegisterScene(std::string name, int buildIndex, SceneBuilder build) {
    Runtime& runtime = Runtime::Current();
    auto& scenes = runtime.scenes_;
    const auto clash = [&](const Runtime::SceneEntry& e) {
        return e.name == name || e.buildIndex == buildIndex;
    };
    if (std::any_of(scenes.begin(), scenes.end(), clash)) {
        Log::Warning("SceneManager: scene '" + name + "' (index " + std::to_string(buildIndex) +
                     ") replaces an earlier registration");
        std::erase_if(scenes, clash);
    }
    scenes.push_back({std::move(name), buildIndex, std::move(build)});
}

bool SceneManager::LoadScene(std::string_view name) {
    Runtime& runtime = Runtime::Current();
    if (runtime.FindScene(name) == nullptr) {
        Log::Error("SceneManager: no scene named '" + std::string(name) + "' is registered");
        return false;
    }
    runtime.pendingLoad_ = std::string(name);
    runtime.loadPending_ = true;
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    Runtime& runtime = Runtime::Current();
    const Runtime::SceneEntry* entry = runtime.FindScene(buildIndex);
    if (entry == nullptr) {
        Log::Error("SceneManager: no scene has build index " + std::to_string(buildIndex));
        return false;
    }
    runtime.pendingLoad_ = entry->name;
    runtime.loadPending_ = true;
    return true;
}

Scene& SceneManager::GetActiveScene() {
    return Runtime::Current().activeScene();
}

bool SceneManager::HasScene(std::string_view name) {
    return Runtime::Current().FindScene(name) != nullptr;
}

bool SceneManager::HasScene(int buildIndex) {
    return Runtime::Current().FindScene(buildIndex) != nullptr;
}

std::string SceneManager::SceneNameForIndex(int buildIndex) {
    const Runtime::SceneEntry* entry = Runtime::Current().FindScene(buildIndex);
    return entry != nullptr ? entry->name : std::string();
}

int SceneManager::sceneCountInBuildSettings() {
    int count = 0;
    for (const auto& entry : Runtime::Current().scenes_) count = std::max(count, entry.buildIndex + 1);
    return count;
}

Event<Scene&>& SceneManager::sceneLoaded() {
    return Runtime::Current().sceneLoaded();
}

bool SceneManager::IsLoadPending() {
    return Runtime::Current().loadPending_;
}

}  // namespace engine
