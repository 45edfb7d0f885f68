#pragma once

// The engine's own side of the runtime: phase lists, the Destroy queue, the scene registry and the object
// tree's bookkeeping. Only engine/core sources include this; game code uses Runtime, GameObject and the
// other public classes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class GameObject;
class Transform;

namespace detail {

class RuntimeImpl {
public:
    struct PhaseList {
        std::vector<Component*> items;
        std::size_t holes = 0;
        int walking = 0;
    };
    struct SceneEntry {
        std::string name;
        int buildIndex = 0;
        SceneBuilder build;
    };
    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
    };

    explicit RuntimeImpl(std::unique_ptr<FrameClock> frameClock);

    static RuntimeImpl& Of(Runtime& runtime) { return *runtime.impl_; }
    // Asserts that a runtime exists.
    static RuntimeImpl& Current() { return Of(Runtime::Current()); }
    // Null without a runtime.
    static RuntimeImpl* TryCurrent() {
        Runtime* runtime = Runtime::TryCurrent();
        return runtime != nullptr ? runtime->impl_.get() : nullptr;
    }

    // The frame and its parts.
    void RunFrame();
    void RunHooks(FrameHook point);
    void RunPendingStarts();
    void CallPhase(int phase);
    void Compact(int phase);
    void RunFixedSteps();
    void Clear();

    // Activation: called when a component's active-and-enabled state may have changed.
    void RefreshComponent(Component& component);
    void Activate(Component& component);
    void Deactivate(Component& component);
    void AddToPhases(Component& component);
    void RemoveFromPhases(Component& component);
    // Hierarchy activation after SetActive/SetParent.
    void PropagateActive(GameObject& object, bool parentActive);

    // The object tree.
    GameObject* CreateObject(std::string name);
    static void AdoptFirstTransform(GameObject& object, std::unique_ptr<Transform> transform);
    void Attach(GameObject& object, std::unique_ptr<Component> component, std::uint8_t phaseMask);
    void ReplaceTransform(GameObject& object, std::unique_ptr<Transform> replacement, std::uint8_t phaseMask);
    void KeepAcrossLoads(GameObject& object);

    // Destroying.
    void RequestDestroy(GameObject* object);
    void RequestDestroy(Component* component);
    void DestroyImmediately(GameObject* object);
    void DestroyImmediately(Component* component);
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    void FlushDestroyQueue();
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void DestroyAllIn(Scene& scene);

    // Scenes.
    void RegisterScene(std::string name, int buildIndex, SceneBuilder build);
    bool RequestLoad(std::string_view name);
    void ApplyPendingLoad();
    bool LoadSceneNow(std::string_view name);
    void UnloadActiveScene();
    void BuildScene(const SceneEntry& entry);
    const SceneEntry* FindScene(std::string_view name) const;
    const SceneEntry* FindScene(int buildIndex) const;

    // The tree-walk guard: SetParent and DestroyImmediate inside a walked subtree trip an assertion.
    struct WalkGuard {
        RuntimeImpl& runtime;
        WalkGuard(RuntimeImpl& r, const GameObject* root);
        ~WalkGuard();
    };
    bool InWalkedSubtree(const GameObject& object) const;

    template <class Fn>
    void ForEachComponent(Fn&& fn);

    std::unique_ptr<FrameClock> clock;
    std::unique_ptr<Scene> activeScene;
    std::unique_ptr<Scene> persistentScene;
    PhaseList phases[3];
    std::vector<Ref<Component>> pendingStarts;
    std::vector<PendingDestroy> destroyQueue;
    std::vector<const GameObject*> walkedRoots;
    std::vector<SceneEntry> scenes;
    std::string pendingLoad;
    bool loadPending = false;
    RoutineScheduler routines;
    std::map<Runtime::HookId, std::pair<FrameHook, std::function<void()>>> hooks;
    Runtime::HookId nextHookId = 1;
    bool inFrame = false;
    bool quitRequested = false;
    Event<Scene&> sceneLoaded;
};

}  // namespace detail
}  // namespace engine
