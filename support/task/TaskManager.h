#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "support/task/FinishedEvent.h"
#include "support/task/TaskRoutine.h"

namespace support {

// Hosts the routines of tasks. The facility makes two hosts when first needed: "TaskManager", which
// belongs to the current scene and dies with it (ending its tasks silently), and "ImmortalTaskManager",
// which survives scene loads. FrameTime says what a frame-counted deferred call adds up per frame.
template <class FrameTime>
class BasicTaskManager : public engine::Component {
public:
    static constexpr std::string_view kSceneHostName = "TaskManager";
    static constexpr std::string_view kImmortalHostName = "ImmortalTaskManager";

    // A task's run state and its routine. Shared by the task and, while it runs, by its host routine.
    class TaskState : public std::enable_shared_from_this<TaskState> {
    public:
        using FinishedHandler = support::FinishedHandler;

        // Raised once when the routine ends or, after Stop, at its next resumption. Never raised when the
        // host dies first.
        FinishedEvent Finished;

        // Use CreateTask.
        TaskState(TaskRoutine routine, bool ignoreSceneChange);

        // Started and not yet ended (false again right after Stop).
        bool Running() const { return _running; }
        bool Paused() const { return _paused; }
        // The routine's first advance comes one frame later. A task is started once.
        void Start();
        // The routine is not advanced again; Finished(true) follows at its next resumption.
        void Stop();
        // While paused the routine is not advanced; frames go by without it.
        void Pause() { _paused = true; }
        void Unpause() { _paused = false; }

    private:
        static engine::Routine CallWrapper(std::shared_ptr<TaskState> self);

        TaskRoutine _routine;
        bool _running = false;
        bool _paused = false;
        bool _stopped = false;
        bool _ignoreSceneChange = false;
        bool _started = false;
    };

    // A new idle state; makes the host the task will run on when it does not exist yet.
    static std::shared_ptr<TaskState> CreateTask(TaskRoutine routine, bool ignoreSceneChange = false);

    // The live hosts, or nullptr when not made yet or destroyed.
    static BasicTaskManager* singleton() { return _singleton.get(); }
    static BasicTaskManager* immortalSingleton() { return _immortalSingleton.get(); }

private:
    // The host for the flag, made when missing.
    static BasicTaskManager& Host(bool immortal);

    static inline engine::Ref<BasicTaskManager> _singleton;
    static inline engine::Ref<BasicTaskManager> _immortalSingleton;
};

}  // namespace support
