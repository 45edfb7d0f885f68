#include "engine/core/Scene.h"

#include <utility>

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(std::string sceneName, int sceneBuildIndex)
    : name_(std::move(sceneName)), buildIndex_(sceneBuildIndex) {}

Scene::~Scene() {
    // Free roots one at a time, leaving the container first, last first.
    while (!roots_.empty()) {
        std::unique_ptr<GameObject> root = std::move(roots_.back());
        roots_.pop_back();
    }
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(roots_.size());
    for (const auto& root : roots_) roots.push_back(root.get());
    return roots;
}

}  // namespace engine
