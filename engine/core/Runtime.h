#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {
class RuntimeImpl;
}  // namespace detail

// Points of the frame where a backend or subsystem plugs in.
enum class FrameHook : std::uint8_t {
    ReadInput,  // first thing in the frame
    Draw,       // after LateUpdate
};

// The engine's state: scenes, objects' per-phase lists, the Destroy queue, routines and time. One exists at a
// time (the game makes one in main(), the headless test fixture one per test); the static facades
// (GameObject::Create, SceneManager, Time, StartCoroutine) talk to it. What lives outside it (input, the
// screen, resources, the frame's parts and activity, the single instances, the game's globals) is put back
// to its start values when a runtime is made and when it ends, through the reset hooks (ResetHooks.h).
class Runtime {
public:
    // Resets Time and runs every reset hook first.
    explicit Runtime(std::unique_ptr<FrameClock> clock = std::make_unique<SteadyFrameClock>());
    // Ends every routine silently, then destroys every object (OnDisable, OnDestroy), resets Time and runs
    // every reset hook.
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
    bool inFrame() const;

    FrameClock& clock();
    void SetClock(std::unique_ptr<FrameClock> clock);

    using HookId = int;
    // Hooks run in the order they were added; one added from inside a hook runs from the next frame.
    HookId AddFrameHook(FrameHook point, std::function<void()> hook);
    void RemoveFrameHook(HookId id);

    // Sent to every component of every loaded object, roots in scene order, depth-first.
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationFocus(bool focused);
    void NotifyApplicationQuit();
    // Asks the main loop to end after this frame.
    void RequestQuit();
    bool quitRequested() const;

    Scene& activeScene();
    Scene& persistentScene();
    RoutineScheduler& routines();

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
    std::size_t pendingDestroyCount() const;

    // Called after a scene's builder has run (its objects have woken, none has started yet).
    Event<Scene&>& sceneLoaded();

private:
    friend class detail::RuntimeImpl;

    static Runtime* current_;
    std::unique_ptr<detail::RuntimeImpl> impl_;
};

// Runs one frame of the current runtime.
void RunFrame();

}  // namespace engine
