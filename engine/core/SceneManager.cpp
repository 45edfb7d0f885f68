/*
 * Static access to the current runtime's scene registry and pending load. Both LoadScene overloads
 * look the scene up first and then hand its name to RequestLoad, so the switch waits for the end
 * of the frame. A runtime must exist for every call here.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/RuntimeImpl.h"

namespace engine {

namespace {
detail::RuntimeImpl& Impl() {
    return detail::RuntimeImpl::Current();
}
}  // namespace

void SceneManager::RegisterScene(std::string name, int buildIndex, SceneBuilder build) {
    Impl().RegisterScene(std::move(name), buildIndex, std::move(build));
}

bool SceneManager::LoadScene(std::string_view name) {
    // An unknown name stops here, so a load requested earlier stays pending.
    if (Impl().FindScene(name) == nullptr) {
        Log::Error("SceneManager: no scene named '" + std::string(name) + "' is registered");
        return false;
    }
    return Impl().RequestLoad(name);
}

bool SceneManager::LoadScene(int buildIndex) {
    const detail::RuntimeImpl::SceneEntry* entry = Impl().FindScene(buildIndex);
    if (entry == nullptr) {
        Log::Error("SceneManager: no scene has build index " + std::to_string(buildIndex));
        return false;
    }
    return Impl().RequestLoad(entry->name);
}

Scene& SceneManager::GetActiveScene() {
    return *Impl().activeScene;
}

bool SceneManager::HasScene(std::string_view name) {
    return Impl().FindScene(name) != nullptr;
}

bool SceneManager::HasScene(int buildIndex) {
    return Impl().FindScene(buildIndex) != nullptr;
}

// Returns a copy, which is empty when no scene has the index.
std::string SceneManager::SceneNameForIndex(int buildIndex) {
    const detail::RuntimeImpl::SceneEntry* entry = Impl().FindScene(buildIndex);
    return entry != nullptr ? entry->name : std::string();
}

int SceneManager::sceneCountInBuildSettings() {
    int count = 0;
    // Highest build index plus one, not the number of entries: indices 0 and 3 give 4, and an
    // empty registry gives 0.
    for (const auto& entry : Impl().scenes) count = std::max(count, entry.buildIndex + 1);
    return count;
}

Event<Scene&>& SceneManager::sceneLoaded() {
    // The event lives in the runtime, so the reference must not outlive it.
    return Impl().sceneLoaded;
}

bool SceneManager::IsLoadPending() {
    return Impl().loadPending;
}

}  // namespace engine
