#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Guid.h"
#include "engine/core/Routine.h"
#include "engine/resources/Resources.h"
#include "puzzle/recording/GameEventData.h"
#include "telemetry/runtime/EventPoster.h"
#include "telemetry/runtime/EventRecorderSettings.h"

namespace telemetry {

// The telemetry library's hub: one surviving instance (a later copy destroys itself) that loads the
// settings, starts the id system, posts what earlier runs left, runs the once-a-second processing loop,
// keeps the section timers and follows pause, resume, focus and quit.
class GameEventManager : public engine::Component {
public:
    // Object template of the on-screen log, made under this object when showRuntimeLog is set.
    std::shared_ptr<engine::ObjectTemplate> logTemplate;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // The game's entry for every Record_* operation: in this game the event is dropped.
    static void RecordEvent(std::shared_ptr<GameEventData> eventData);
    // The complete path: envelope, JSON, log, storage and sections.
    static void RecordEvent(const engine::Guid& userId, std::shared_ptr<GameEventData> eventData);
    void ForcePostBacklogs(EventPoster::ResultCallback callback);
    void PostUserPermalog(const engine::Guid& userId);
    void PostAllPermalogs();

    // The active manager, or null.
    static GameEventManager* Instance();
    static std::shared_ptr<EventRecorderSettingsSO> Settings();
    static engine::RoutineHandle BacklogRoutine();
    static engine::RoutineHandle EventProcessRoutine();
    bool initialized() const { return _initialized; }

    // The envelope's event type for a data object.
    static std::string EventTypeOf(const GameEventData& eventData);
    // Forgets every shared state of the library: settings, id, buffers, queue, log, routines (tests).
    static void ResetLibraryState();

private:
    void StartRoutines();
    engine::Routine ProcessEvents();

    bool _initialized = false;
};

}  // namespace telemetry
