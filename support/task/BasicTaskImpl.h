/*
 * Runs task routines as coroutines on a host component and reports their end. Starting a task
 * hands a wrapper coroutine to the host; the wrapper advances the routine step by step, passes
 * each requested wait on to the host and finally raises Finished. Stop and pause merely set flags
 * that the wrapper reads between waits. One host lives with the scene and another survives scene
 * loads, each made on demand.
 */
#pragma once

// Member definitions of the task templates. Included only by the sources that instantiate them.

#include <string>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/task/BasicTask.h"

namespace support {

template <class FrameTime>
BasicTaskManager<FrameTime>::TaskState::TaskState(TaskRoutine routine, bool ignoreSceneChange)
    : _routine(std::move(routine)), _ignoreSceneChange(ignoreSceneChange) {}

template <class FrameTime>
void BasicTaskManager<FrameTime>::TaskState::Start() {
    // A task starts at most once; one that has ended or been stopped cannot be started again.
    WUMPETS_ASSERT(!_started);
    _started = true;
    // Set before the coroutine is handed over, because the wrapper's loop ends as soon as it reads
    // false.
    _running = true;
    // The host is made again when it died since the task was created (a scene load in between).
    Host(_ignoreSceneChange).StartCoroutine(CallWrapper(this->shared_from_this()));
}

template <class FrameTime>
void BasicTaskManager<FrameTime>::TaskState::Stop() {
    // Nothing is interrupted here: the wrapper sees the flag once its current wait is over, and
    // then raises Finished with true.
    _running = false;
    _stopped = true;
}

// Holding the state by shared pointer in the coroutine keeps it alive after every task handle is
// gone.
template <class FrameTime>
engine::Routine BasicTaskManager<FrameTime>::TaskState::CallWrapper(std::shared_ptr<TaskState> self) {
    // Keeps the routine's first step out of the Start call, so the caller can still subscribe or
    // stop the task before any work is done.
    co_await engine::WaitNextFrame{};
    while (self->_running) {
        // A pause holds back the next step but not a wait already under way, which keeps counting.
        if (self->_paused) {
            co_await engine::WaitNextFrame{};
            continue;
        }
        if (!self->_routine.MoveNext()) {
            self->_running = false;
            break;
        }
        // The host waits exactly what the routine asked for.
        TaskRoutine::Wait wait = self->_routine.TakeCurrent();
        if (auto* next = std::get_if<engine::WaitNextFrame>(&wait)) {
            co_await *next;
        } else if (auto* scaled = std::get_if<engine::WaitSeconds>(&wait)) {
            co_await *scaled;
        } else if (auto* real = std::get_if<engine::WaitRealSeconds>(&wait)) {
            co_await *real;
        } else if (auto* fixed = std::get_if<engine::WaitFixedStep>(&wait)) {
            co_await *fixed;
        } else if (auto* endOfFrame = std::get_if<engine::WaitEndOfFrame>(&wait)) {
            co_await *endOfFrame;
        } else if (auto* other = std::get_if<engine::WaitRoutine>(&wait)) {
            co_await *other;
        } else if (auto* child = std::get_if<engine::Routine>(&wait)) {
            // Moved, because the wrapper takes over the nested routine and waits until it has run.
            co_await std::move(*child);
        }
    }
    self->Finished.Raise(self->_stopped);
}

template <class FrameTime>
std::shared_ptr<typename BasicTaskManager<FrameTime>::TaskState> BasicTaskManager<FrameTime>::CreateTask(
    TaskRoutine routine, bool ignoreSceneChange) {
    // Makes sure the host exists from creation on; Start looks it up again.
    Host(ignoreSceneChange);
    return std::make_shared<TaskState>(std::move(routine), ignoreSceneChange);
}

template <class FrameTime>
BasicTaskManager<FrameTime>& BasicTaskManager<FrameTime>::Host(bool immortal) {
    engine::Ref<BasicTaskManager>& slot = immortal ? _immortalSingleton : _singleton;
    if (BasicTaskManager* host = slot.get()) return *host;
    engine::GameObject* object =
        engine::GameObject::Create(std::string(immortal ? kImmortalHostName : kSceneHostName));
    // Without this the next scene load would destroy the host and the tasks running on it.
    if (immortal) engine::DontDestroyOnLoad(object);
    BasicTaskManager* host = object->AddComponent<BasicTaskManager>();
    slot = host;
    return *host;
}

template <class FrameTime>
void BasicTask<FrameTime>::Start() {
    // An empty task must not be started, whereas Stop, Pause and Unpause ignore one.
    WUMPETS_ASSERT(_task != nullptr);
    _task->Start();
}

template <class FrameTime>
BasicTask<FrameTime> BasicTask<FrameTime>::DeferredCall(float delay, bool realTime, bool fixedTime,
                                                        Action action) {
    // The false is ignoreSceneChange; this constructor also starts the task.
    return BasicTask(deferCall(delay, realTime, fixedTime, std::move(action)), false);
}

template <class FrameTime>
TaskRoutine BasicTask<FrameTime>::deferCall(float delay, bool realTime, bool fixedTime, Action action) {
    if (realTime) {
        co_await engine::WaitSeconds{delay};
        if (action) action();
        co_return;
    }
    float elapsed = 0.0f;
    while (true) {
        // Time is added before each wait. With a delay of 0.05 and a fixed step of 0.02, elapsed
        // reads 0, 0.02, 0.04, 0.06, so the action runs after three waits.
        if (elapsed >= delay) {
            if (action) action();
            co_return;
        }
        if (fixedTime) {
            elapsed += engine::Time::fixedDeltaTime();
            co_await engine::WaitFixedStep{};
        } else {
            elapsed += FrameTime::FrameDuration();
            co_await engine::WaitNextFrame{};
        }
    }
}

}  // namespace support
