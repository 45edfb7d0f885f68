#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Component;
void Destroy(GameObject*);
void Destroy(Component*);
void DestroyImmediate(GameObject*);
void DestroyImmediate(Component*);
void DontDestroyOnLoad(GameObject*);

// A loaded scene: owns its root objects (and through them every object in it).
class Scene {
public:
    Scene(std::string sceneName, int sceneBuildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // -1 for the scene that holds the objects kept across scene changes.
    int buildIndex() const { return buildIndex_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    std::size_t rootCount() const { return roots_.size(); }

private:
    friend class Runtime;
    friend class GameObject;
    friend class Transform;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);
    friend void DestroyImmediate(GameObject*);
    friend void DestroyImmediate(Component*);
    friend void DontDestroyOnLoad(GameObject*);

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
