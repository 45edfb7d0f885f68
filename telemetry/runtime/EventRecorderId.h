#pragma once

#include <string>

#include "engine/core/Guid.h"
#include "telemetry/runtime/EventRecorderSettings.h"

namespace telemetry {

// Under which user id events are filed: a new id per run (Session) or one per device, kept in "Users.txt"
// in the data directory (Device).
class EventRecorderId {
public:
    // Chooses the id by the settings' mode (Session without settings).
    static void InitId();
    static void InitId(EventIdMode mode);
    static engine::Guid GetCurrentId();
    static engine::Guid GenerateNewSessionId();
    // Reads the device id file; a missing, empty or unreadable one gets a new id written over it.
    static engine::Guid GetDeviceId();
    static engine::Guid GenerateNewDeviceId();
    static std::string UserIDFilePath();

    static bool IDInitialized();
    // Back to the zero id, not initialized (tests).
    static void Reset();
};

}  // namespace telemetry
