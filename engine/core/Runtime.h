#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class GameObject;
class Transform;

// Points of the frame where a backend or subsystem plugs in.
enum class FrameHook : std::uint8_t {
    ReadInput,  // first thing in the frame
    Draw,       // after LateUpdate
};

// The engine's state: scenes, objects' per-phase lists, the Destroy queue, routines and time. One exists at a
// time (the game makes one in main(), the headless test fixture one per test); the static facades
// (GameObject::Create, SceneManager, Time, StartCoroutine) talk to it.
class Runtime {
public:
    explicit Runtime(std::unique_ptr<FrameClock> clock = std::make_unique<SteadyFrameClock>());
    // Ends every routine silently, then destroys every object (OnDisable, OnDestroy) and resets Time.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Asserts that a runtime exists.
    static Runtime& Current();
    static Runtime* TryCurrent() { return current_; }

    // One frame, in this order: read input, fixed steps for the scaled time that passed, Update, routines
    // waiting for the next frame or for time, LateUpdate, draw, routines waiting for the end of the frame,
    // the Destroy flush, a requested scene load. Asserts when called from inside a frame.
    void RunFrame();
    bool inFrame() const { return inFrame_; }

    FrameClock& clock() { return *clock_; }
    void SetClock(std::unique_ptr<FrameClock> clock);

    using HookId = int;
    HookId AddFrameHook(FrameHook point, std::function<void()> hook);
    void RemoveFrameHook(HookId id);

    // Sent to every component of every loaded object, roots in scene order, depth-first.
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationFocus(bool focused);
    void NotifyApplicationQuit();
    // Asks the main loop to end after this frame.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    Scene& activeScene() { return *activeScene_; }
    Scene& persistentScene() { return *persistentScene_; }
    RoutineScheduler& routines() { return routines_; }

    // Ends every routine silently and destroys every object of both scenes (OnDisable, OnDestroy) while the
    // runtime itself stays usable. Outside a frame only (test teardown, shutdown).
    void Clear();

    // Loads a registered scene now instead of at the end of the frame. For start-up and tests, outside a
    // frame.
    bool LoadSceneNow(std::string_view name);

    // How many components each phase calls per frame (for tests and benchmarks).
    std::size_t updateCount() const;
    std::size_t lateUpdateCount() const;
    std::size_t fixedUpdateCount() const;
    std::size_t pendingDestroyCount() const { return destroyQueue_.size(); }

    // Called after a scene's builder has run (its objects have woken, none has started yet).
    Event<Scene&>& sceneLoaded() { return sceneLoaded_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);
    friend void DestroyImmediate(GameObject*);
    friend void DestroyImmediate(Component*);
    friend void DontDestroyOnLoad(GameObject*);
    friend class InactiveInstance;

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

    // Activation: called when a component's active-and-enabled state may have changed.
    void RefreshComponent(Component& component);
    void Activate(Component& component);
    void Deactivate(Component& component);
    void AddToPhases(Component& component);
    void RemoveFromPhases(Component& component);
    void RunPendingStarts();
    void CallPhase(int phase);
    void Compact(int phase);
    void RunFixedSteps();
    void RunHooks(FrameHook point);

    // Hierarchy activation after SetActive/SetParent.
    void PropagateActive(GameObject& object, bool parentActive);

    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    void FlushDestroyQueue();
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void ApplyPendingLoad();
    void UnloadActiveScene();
    void BuildScene(const SceneEntry& entry);
    void DestroyAllIn(Scene& scene);

    // The tree-walk guard: SetParent and DestroyImmediate inside a walked subtree trip an assertion.
    struct WalkGuard {
        Runtime& runtime;
        WalkGuard(Runtime& r, const GameObject* root);
        ~WalkGuard();
    };
    bool InWalkedSubtree(const GameObject& object) const;

    template <class Fn>
    void ForEachComponent(Fn&& fn);

    const SceneEntry* FindScene(std::string_view name) const;
    const SceneEntry* FindScene(int buildIndex) const;

    // Where GameObject::Create puts a new object: under the innermost open staging holder, else nullptr
    // for a root of the active scene.
    GameObject* CreationParent() const;

    static Runtime* current_;

    std::unique_ptr<FrameClock> clock_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    PhaseList phases_[3];
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<const GameObject*> walkedRoots_;
    std::vector<SceneEntry> scenes_;
    std::string pendingLoad_;
    bool loadPending_ = false;
    RoutineScheduler routines_;
    std::map<HookId, std::pair<FrameHook, std::function<void()>>> hooks_;
    HookId nextHookId_ = 1;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    std::vector<Ref<GameObject>> creationParents_;
    Event<Scene&> sceneLoaded_;
};

// Runs one frame of the current runtime.
void RunFrame();

}  // namespace engine
