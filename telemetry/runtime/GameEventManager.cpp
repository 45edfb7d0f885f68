/*
 * Runs telemetry for the life of the game from one surviving manager object. Awake prepares
 * settings, log and user id, then starts two coroutines: one posts the backlogs that earlier runs
 * left, the other keeps writing buffers to disk and posting them at intervals. An event recorded
 * with a user id is wrapped in an envelope, turned into JSON and handed to EventRecorderStorage,
 * so recording itself does no network work. The started flags and routine handles sit in one
 * file-local state that the static accessors read and ResetLibraryState clears.
 */
#include "telemetry/runtime/GameEventManager.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/os/WallClock.h"
#include "puzzle/recording/EventRecorder.h"
#include "puzzle/recording/GameEventEntry.h"
#include "puzzle/recording/RecordingLog.h"
#include "puzzle/recording/SectionData.h"
#include "telemetry/runtime/EventJson.h"
#include "telemetry/runtime/EventRecorderId.h"
#include "telemetry/runtime/EventRecorderLog.h"
#include "telemetry/runtime/EventRecorderStorage.h"

namespace telemetry {

namespace {

// The flags mean "was started", not "is still running": they stay set when a routine ends and only
// ResetLibraryState clears them, so the backlog pass is not repeated at each resume.
struct ManagerState {
    bool backlogStarted = false;
    bool processStarted = false;
    engine::RoutineHandle backlogRoutine;
    engine::RoutineHandle processRoutine;
};

ManagerState& State() {
    static ManagerState state;
    return state;
}

// Data needs a default constructor. The object is made only after the settings check, so without
// settings or with recordApplicationEvents off nothing is built.
template <class Data>
void RecordApplicationEvent() {
    const auto settings = EventRecorderSettingsSO::Peek();
    if (settings && settings->recordApplicationEvents)
        GameEventManager::RecordEvent(std::make_shared<Data>());
}

void WriteBuffersIfReady() {
    if (EventRecorderStorage::BuffersReady()) EventRecorderStorage::WriteBuffersToDisk();
}

}  // namespace

GameEventManager* GameEventManager::Instance() {
    return engine::SingleInstance<GameEventManager>();
}

std::shared_ptr<EventRecorderSettingsSO> GameEventManager::Settings() {
    return EventRecorderSettingsSO::Peek();
}

engine::RoutineHandle GameEventManager::BacklogRoutine() {
    return State().backlogRoutine;
}

engine::RoutineHandle GameEventManager::EventProcessRoutine() {
    return State().processRoutine;
}

void GameEventManager::Awake() {
    if (engine::KeepSingleInstance(*this)) {
        const auto settings = EventRecorderSettingsSO::GetInstance();
        if (settings) {
            // A key must never reach a log line or the screen, even inside a message that quotes a URL.
            if (settings->targetEndpoint) EventRecorderLog::SetSecret(settings->targetEndpoint->apiKey);
            // The lambda captures nothing and so does not depend on this manager's lifetime;
            // ResetLibraryState replaces it with an empty sink.
            RecordingLog::SetErrorSink(
                [](std::string_view message) { EventRecorderLog::LogError(std::string(message)); });
        }
        SectionData::Clear();
        // Missing settings do not stop the start: both fields are empty, the line reads "Starting
        // Application: [] [v]", and the routines still start.
        const std::string identifier = settings ? settings->applicationIdentifier : "";
        const std::string version = settings ? settings->applicationVersion : "";
        EventRecorderLog::Log("------------ Starting Application: [" + identifier + "] [v" + version + "]");
        if (settings) {
            EventRecorderLog::Log("------------ " + settings->GetInfoString());
            // Offline is a normal way to run (a local build, a test): said once, and plainly, not as a fault.
            if (!settings->endpointRefusal.empty()) {
                // A stated refusal goes before the general message, so at most one of the two
                // notices is logged.
                EventRecorderLog::LogNotice("------------ Posting is off: " + settings->endpointRefusal +
                                            ".");
            } else if (!settings->PostingConfigured()) {
                EventRecorderLog::LogNotice(std::string("------------ ") + EventPoster::kPostingOffMessage);
            }
        }
        EventRecorderId::InitId();
        StartRoutines();
        // Making the log last loses no lines, since the panel also takes messages logged before it
        // existed.
        if (settings && settings->showRuntimeLog && logTemplate) {
            // A root of its own: a canvas is laid out against the screen only at the top of the tree. It
            // is kept across scenes like the manager.
            if (engine::GameObject* log = engine::Instantiate(*logTemplate)) engine::DontDestroyOnLoad(log);
        }
    }
    // Set on a duplicate as well. What keeps a duplicate from acting on later messages is the
    // Instance() check; this flag only holds back a resume that arrives before Awake has run.
    _initialized = true;
}

void GameEventManager::Start() {
    RecordApplicationEvent<EventRecorder::ApplicationStartEvent>();
}

void GameEventManager::Update() {
    // Two managers adding the same frame would count section time twice, so a copy stops here.
    if (Instance() != this) return;
    SectionData::AddTime(engine::Time::deltaTime());
}

// Called from Awake and again at each resume. Each routine has its own flag, so a repeated call
// just logs that they are running.
void GameEventManager::StartRoutines() {
    ManagerState& state = State();
    if (state.backlogStarted) {
        EventRecorderLog::Log("------------ BacklogPostRoutine already running");
    } else {
        EventRecorderLog::Log("------------ Starting BacklogPost Routine");
        // The flag goes up before StartCoroutine, so a call that came back here during the start
        // would not launch a second routine.
        state.backlogStarted = true;
        state.backlogRoutine = StartCoroutine(EventPoster::PostAllBacklogsRoutine());
    }
    if (state.processStarted) {
        EventRecorderLog::Log("------------ EventProcess Routine already running");
        return;
    }
    EventRecorderLog::Log("------------ Starting EventProcess Routine");
    state.processStarted = true;
    state.processRoutine = StartCoroutine(ProcessEvents());
}

// Each pass writes, perhaps posts, then sleeps. With a postInterval of 60 the first post comes no
// sooner than 60 seconds after the loop began; if it ends at second 65, the next waits until at
// least second 125, because the interval counts from the end of a post.
engine::Routine GameEventManager::ProcessEvents() {
    // Real time: the loop's file and network work does not follow the game's speed.
    double lastPost = engine::Time::unscaledTimeAsDouble();
    for (;;) {
        // Writing comes before the posting test because it is the write that queues users for
        // posting; events buffered until now can then leave in this same pass.
        WriteBuffersIfReady();
        // Read afresh on each pass, so replaced settings take effect without a restart. With none,
        // the loop goes on writing once a second but does not post.
        const auto settings = EventRecorderSettingsSO::Peek();
        const float interval = settings ? settings->postInterval : 60.0f;
        if (settings && settings->PostingConfigured() && EventPoster::WaitingForPost() &&
            engine::Time::unscaledTimeAsDouble() - lastPost >= interval) {
            // The loop stands still until the post ends. Events recorded meanwhile stay in the
            // buffers until the next pass, a pause or the manager's destruction writes them.
            engine::Routine post = EventPoster::PostUpdatedBacklogsRoutine();
            co_await std::move(post);
            lastPost = engine::Time::unscaledTimeAsDouble();
        }
        // This wait is what hands control back to the engine on passes that post nothing; without
        // it the loop would freeze the game.
        co_await engine::WaitRealSeconds{settings ? settings->processInterval : 1.0f};
    }
}

void GameEventManager::OnApplicationPause(bool paused) {
    if (Instance() != this) return;
    if (paused) {
        EventRecorderLog::Log("------------ Received Application Pause Message");
        // Recorded before the write, so that anything it adds to the buffers reaches the disk too.
        // A paused application may be ended without another chance to save.
        RecordApplicationEvent<EventRecorder::ApplicationPauseEvent>();
        WriteBuffersIfReady();
    } else if (_initialized) {
        EventRecorderLog::Log("------------ Received Application Resume Message");
        RecordApplicationEvent<EventRecorder::ApplicationResumeEvent>();
        StartRoutines();
    }
}

void GameEventManager::OnApplicationFocus(bool focused) {
    if (Instance() != this) return;
    if (focused) {
        RecordApplicationEvent<EventRecorder::ApplicationGainedFocusEvent>();
    } else {
        RecordApplicationEvent<EventRecorder::ApplicationLostFocusEvent>();
    }
}

// Open sections are aborted first, which keeps the quit event last. The buffers are left for
// OnDestroy to write.
void GameEventManager::OnApplicationQuit() {
    if (Instance() != this) return;
    EventRecorder::AbortAllSections("Application Quit");
    RecordApplicationEvent<EventRecorder::ApplicationQuitEvent>();
}

// A null Instance() still counts as the survivor, since the instance may already be given up by
// this time. If no routines were started, or the state was reset, nothing is written.
void GameEventManager::OnDestroy() {
    // A destroyed copy leaves the survivor's buffers alone; the survivor writes them on its way out.
    if (!State().backlogStarted || (Instance() != nullptr && Instance() != this)) return;
    WriteBuffersIfReady();
}

void GameEventManager::RecordEvent(std::shared_ptr<GameEventData> eventData) {
    GameEventEntry::RecordEvent(std::move(eventData));
}

// Keeps what follows the last '+': "Outer+Inner" gives "Inner", "A+B+C" gives "C", and a name
// without '+' is returned whole.
std::string GameEventManager::EventTypeOf(const GameEventData& eventData) {
    const std::string_view type = eventData.EventType();
    const auto plus = type.rfind('+');
    return std::string(plus == std::string_view::npos ? type : type.substr(plus + 1));
}

// Null data is ignored silently, while missing settings or an invalid game id discard the event
// with an error. Both checks come before anything is serialized or stored.
void GameEventManager::RecordEvent(const engine::Guid& userId, std::shared_ptr<GameEventData> eventData) {
    if (!eventData) return;
    const std::string eventType = EventTypeOf(*eventData);
    const auto settings = EventRecorderSettingsSO::Peek();
    if (!settings || !EventRecorderSettingsSO::IsGameIdValid(settings->eventId)) {
        EventRecorderLog::LogError(
            "Game ID is invalid or not set. Event discarded. Set an Game ID through the Event Recorder "
            "Settings "
            "Window.");
        return;
    }
    GameEvent gameEvent;
    gameEvent.gameId = settings->eventId;
    gameEvent.gameVersion = settings->applicationVersion;
    gameEvent.eventType = eventType;
    // Taken in UTC, so the device's time zone does not shift the events.
    gameEvent.timestamp =
        engine::os::FormatCivilTime(engine::os::WallClock::UtcNow(), EventRecorderConstants::TimeStampFormat);
    gameEvent.isDebug = false;
    // Copied rather than moved, because includeInSections is read through the same pointer after
    // the event is stored.
    gameEvent.eventData = eventData;
    const std::string json = EventRecorderJSONHelper::SerializeObject(gameEvent, JsonFormatting::PRETTY);
    EventRecorderLog::Log("[" + eventType + "] Event Occurred",
                          "[" + eventType + "] Event Occurred: " + json);
    EventRecorderStorage::StoreEvent(userId, json);
    if (eventData->includeInSections) SectionData::AddRelevantEvent(gameEvent);
}

// While all backlogs are being posted, the callback gets false at once, before this method
// returns; otherwise it goes along with the routine. An empty callback is allowed.
void GameEventManager::ForcePostBacklogs(EventPoster::ResultCallback callback) {
    if (EventPoster::CurrentlyPostingAllBacklogs()) {
        if (callback) callback(false, "An automatic system is already posting data to the backend...");
        return;
    }
    StartCoroutine(EventPoster::PostAllBacklogsRoutine(std::move(callback)));
}

void GameEventManager::PostUserPermalog(const engine::Guid& userId) {
    StartCoroutine(EventPoster::PostPermalogRoutine(userId));
}

void GameEventManager::PostAllPermalogs() {
    StartCoroutine(EventPoster::PostAllPermalogsRoutine());
}

void GameEventManager::ResetLibraryState() {
    // With the flags down, the next StartRoutines starts both routines again, and a manager
    // destroyed in between writes no buffers.
    State() = {};
    EventRecorderSettingsSO::Reset();
    EventRecorderId::Reset();
    EventRecorderStorage::ResetEventBuffers();
    EventPoster::Reset();
    EventRecorderLog::Reset();
    RecordingLog::SetErrorSink({});
    SectionData::Clear();
}

}  // namespace telemetry
