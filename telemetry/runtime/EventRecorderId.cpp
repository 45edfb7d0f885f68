/*
 * Decides which user id events are filed under and keeps it for the run. InitId picks a fresh
 * session id or the id stored on the device, and GetCurrentId does this on first use if nobody
 * has. The device path reads the id file and falls back to a new id that it writes back.
 */
#include "telemetry/runtime/EventRecorderId.h"

#include <filesystem>

#include "engine/core/Assert.h"
#include "engine/storage/PersistentData.h"
#include "telemetry/runtime/EventFiles.h"
#include "telemetry/runtime/EventRecorderLog.h"

namespace telemetry {

namespace {

struct IdState {
    engine::Guid currentId;
    bool initialized = false;
};

IdState& State() {
    static IdState state;
    return state;
}

// The bad text as it may appear in a log line: printable ASCII only, and not too long.
std::string Printable(const std::string& text) {
    std::string shown;
    for (char c : text.substr(0, 64)) shown += (c >= 0x20 && c < 0x7f) ? c : '?';
    return text.size() > 64 ? shown + "..." : shown;
}

}  // namespace

// Peek does not load settings, so calling this before they are loaded selects Session mode.
void EventRecorderId::InitId() {
    const auto settings = EventRecorderSettingsSO::Peek();
    InitId(settings ? settings->eventIdMode : EventIdMode::Session);
}

void EventRecorderId::InitId(EventIdMode mode) {
    EventRecorderLog::Log(std::string("------------ Initializing Event Recorder ID system using [") +
                          EventIdModeName(mode) + "] mode");
    switch (mode) {
        case EventIdMode::Session:
            GenerateNewSessionId();
            return;
        case EventIdMode::Device:
            GetDeviceId();
            return;
    }
    WUMPETS_ASSERT(false && "unknown EventIdMode");
}

engine::Guid EventRecorderId::GetCurrentId() {
    if (!State().initialized) InitId();
    return State().currentId;
}

// Each call replaces the current id, so events recorded afterwards are filed under a different
// user.
engine::Guid EventRecorderId::GenerateNewSessionId() {
    IdState& state = State();
    state.initialized = true;
    state.currentId = engine::Guid::NewGuid();
    EventRecorderLog::Log("------------ Generating new session Id: " + state.currentId.ToString());
    return state.currentId;
}

engine::Guid EventRecorderId::GetDeviceId() {
    IdState& state = State();
    EventRecorderLog::Log("------------ Looking for device Id...");
    const std::string path = UserIDFilePath();
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be checked counts as missing and
    // leads to a new id.
    if (std::filesystem::exists(path, ec)) {
        std::string text;
        std::string error;
        const bool read = ReadWholeFile(path, text, error);
        // TryParse runs only if the read succeeded, and writes straight into the current id. Both
        // failures are handled by the same replacement, and only the logged reason differs.
        if (!read || !engine::Guid::TryParse(text, state.currentId)) {
            state.currentId = GenerateNewDeviceId();
            EventRecorderLog::LogError("DeviceID GUID [" + (read ? Printable(text) : "unreadable: " + error) +
                                       "] was invalid. Generated new Device Guid [" +
                                       state.currentId.ToString() + "]");
        }
        EventRecorderLog::Log("------------ Device Id found: " + state.currentId.ToString());
    } else {
        state.currentId = GenerateNewDeviceId();
        EventRecorderLog::LogWarning("------------ Device Id not found. Generated new device Id: " +
                                     state.currentId.ToString());
    }
    state.initialized = true;
    return state.currentId;
}

engine::Guid EventRecorderId::GenerateNewDeviceId() {
    const engine::Guid id = engine::Guid::NewGuid();
    std::string error;
    // A failed write is logged but the new id is still returned, so this run has a usable id
    // although it was not stored for the next one.
    if (!ReplaceFile(UserIDFilePath(), id.ToString(), error))
        EventRecorderLog::LogError("Could not write the device id file: " + error);
    return id;
}

std::string EventRecorderId::UserIDFilePath() {
    return (std::filesystem::path(engine::PersistentDataPath()) / "Users.txt").string();
}

bool EventRecorderId::IDInitialized() {
    return State().initialized;
}

void EventRecorderId::Reset() {
    State() = {};
}

}  // namespace telemetry
