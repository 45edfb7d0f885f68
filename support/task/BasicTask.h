#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

#include "support/task/FinishedEvent.h"
#include "support/task/TaskManager.h"
#include "support/task/TaskRoutine.h"

namespace support {

// Handlers are taken as templates so that a lambda never converts to the bool parameters instead.
template <class F>
concept FinishedCallback = std::invocable<F&, bool>;
template <class F>
concept ActionCallback = std::invocable<F&> && !std::invocable<F&, bool>;
template <class F>
concept AnyCallback = FinishedCallback<F> || ActionCallback<F>;

// Work that waits and resumes: a handle on a routine hosted by a TaskManager that can be started,
// stopped, paused and resumed and tells its listeners when it ends. Copies are handles on the same task;
// dropping every copy does not stop it. A default-made task is empty: it never runs and reads as not
// running.
template <class FrameTime>
class BasicTask {
public:
    using TaskManager = BasicTaskManager<FrameTime>;
    using TaskState = typename TaskManager::TaskState;
    using FinishedHandler = support::FinishedHandler;
    using Action = std::function<void()>;

    // Raised once when the task ends (see TaskState::Finished).
    FinishedEvent Finished;

    BasicTask() = default;
    template <FinishedCallback Handler>
    BasicTask(TaskRoutine routine, Handler&& onFinish, bool ignoreSceneChange, bool autoStart)
        : BasicTask(Idle{}, std::move(routine), ignoreSceneChange) {
        Finished += FinishedHandler(std::forward<Handler>(onFinish));
        if (autoStart) Start();
    }
    // onFinish is called without the flag.
    template <ActionCallback Handler>
    BasicTask(TaskRoutine routine, Handler&& onFinish, bool ignoreSceneChange, bool autoStart)
        : BasicTask(Idle{}, std::move(routine), ignoreSceneChange) {
        Finished += [action = Action(std::forward<Handler>(onFinish))](bool) { action(); };
        if (autoStart) Start();
    }
    BasicTask(TaskRoutine routine, bool ignoreSceneChange, bool autoStart)
        : BasicTask(Idle{}, std::move(routine), ignoreSceneChange) {
        if (autoStart) Start();
    }
    // Started at once, on the current scene's host.
    template <AnyCallback Handler>
    BasicTask(TaskRoutine routine, Handler&& onFinish)
        : BasicTask(std::move(routine), std::forward<Handler>(onFinish), false, true) {}
    // Started at once.
    explicit BasicTask(TaskRoutine routine, bool ignoreSceneChange = false)
        : BasicTask(Idle{}, std::move(routine), ignoreSceneChange) {
        Start();
    }

    explicit operator bool() const { return _task != nullptr; }
    bool Running() const { return _task && _task->Running(); }
    bool Paused() const { return _task && _task->Paused(); }
    void Start();
    void Stop() {
        if (_task) _task->Stop();
    }
    void Pause() {
        if (_task) _task->Pause();
    }
    void Unpause() {
        if (_task) _task->Unpause();
    }

    // Calls `action` after the delay, on a new started task of the current scene (a scene load cancels
    // it silently). realTime: one wait of `delay` seconds of scaled game time. fixedTime (realTime
    // false): counts fixed steps. Neither: counts frames, adding FrameTime per frame; a delay of 0 calls
    // the action one frame after this call.
    static BasicTask DeferredCall(float delay, bool realTime, bool fixedTime, Action action);
    static BasicTask DeferredCall(float delay, bool realTime, Action action) {
        return DeferredCall(delay, realTime, false, std::move(action));
    }
    static BasicTask DeferredCall(float delay, Action action) {
        return DeferredCall(delay, false, false, std::move(action));
    }

private:
    struct Idle {};
    // Subscribes this task's Finished to the state's, without starting.
    BasicTask(Idle, TaskRoutine routine, bool ignoreSceneChange)
        : _task(TaskManager::CreateTask(std::move(routine), ignoreSceneChange)) {
        _task->Finished += [finished = Finished](bool manual) { TaskFinished(finished, manual); };
    }

    static void TaskFinished(const FinishedEvent& finished, bool manual) { finished.Raise(manual); }
    static TaskRoutine deferCall(float delay, bool realTime, bool fixedTime, Action action);

    std::shared_ptr<TaskState> _task;
};

}  // namespace support
