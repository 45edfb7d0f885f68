#pragma once

#include <memory>
#include <string>

namespace engine::os {
struct DeploymentSettings;
}

namespace telemetry {

enum class EventIdMode { Session = 0, Device = 1 };
enum class BuildUseCase { Development = 0, PlayTest = 1, AppStore = 2 };

const char* EventIdModeName(EventIdMode mode);
const char* BuildUseCaseName(BuildUseCase useCase);

// Where events are posted. Both values come from the deployment settings, never from the code.
struct EventRecorderEndpointSO {
    std::string endpoint;
    std::string apiKey;

    // Posting needs both; without them it stays off.
    bool IsConfigured() const { return !endpoint.empty() && !apiKey.empty(); }
};

// The library's constants.
struct EventRecorderConstants {
    static constexpr const char* TimeStampFormat = "yyyy-MM-ddTHH:mm:ss.fff";
    static constexpr float BacklogPostDelay = 1.0f;
    static constexpr const char* LogDirPath = "EventRecorderLogs";
    static constexpr const char* LogFilePrefix = "Log_";
    static constexpr int RuntimeLogMaxMessages = 100;
    static constexpr const char* UserDirPrefix = "User";
    static constexpr const char* UserDirSeparator = "_";
    static constexpr const char* BacklogFilePrefix = "Backlog_";
    static constexpr const char* PermalogFilePrefix = "Permalog_";
    static constexpr int MessagePreviewLength = 60;
    static constexpr const char* LogColor = "#33A851";
    static constexpr const char* WarningColor = "#FFD300";
    static constexpr const char* ErrorColor = "#FF3838";
    static constexpr const char* SettingsFilename = "EventRecorderSettings";
    static constexpr const char* SettingsResourcePath = "EventTracker/EventRecorderSettings";
    static constexpr const char* VersionResourcePath = "EventRecorderVersion";
};

// The library's behaviour switches, a settings asset registered under "EventTracker/EventRecorderSettings".
struct EventRecorderSettingsSO {
    std::string eventId;
    EventIdMode eventIdMode = EventIdMode::Session;
    BuildUseCase buildUseCase = BuildUseCase::Development;
    std::shared_ptr<EventRecorderEndpointSO> targetEndpoint;
    float postInterval = 60.0f;
    bool recordApplicationEvents = true;
    bool storeEventsPermanently = false;
    bool useEventRecorderLog = false;
    bool showRuntimeLog = false;
    // One post gives up after this many seconds of real time, so a hung connection cannot hold the queue.
    float postTimeoutSeconds = 30.0f;
    // Real seconds between two rounds of the processing loop (write buffers, maybe post).
    float processInterval = 1.0f;
    // Real seconds between users in the all-users runs.
    float backlogPostDelay = EventRecorderConstants::BacklogPostDelay;
    // The application's name and version as the start-up line and the envelopes show them.
    std::string applicationIdentifier = "wumpets";
    std::string applicationVersion;
    // Why the deployment's endpoint was not taken (plain http to another host, user info); empty when it
    // was taken or none was given.
    std::string endpointRefusal;

    // The asset, loaded on first use and kept; null (with an engine log line) when none is registered.
    static std::shared_ptr<EventRecorderSettingsSO> GetInstance();
    // The asset once loaded, without loading it.
    static std::shared_ptr<EventRecorderSettingsSO> Peek();
    // Forgets the loaded asset (tests, and a settings change at start-up).
    static void Reset();

    // Read once from the text resource "EventRecorderVersion"; "vx.x.x" when it is missing.
    static std::string GetEventRecorderVersion();
    static bool IsGameIdValid(const std::string& gameId) { return !gameId.empty(); }

    bool PostingConfigured() const { return targetEndpoint && targetEndpoint->IsConfigured(); }
    // The settings in one line and in lines; the endpoint without user info or query, never the key.
    std::string GetInfoString() const;
    std::string GetInfoStringWithNewlines() const;

    // Takes the endpoint, its key and a game id from the deployment settings. An endpoint the key may not
    // travel to (the platform's rule: https, or http to this machine only, no user info) is left out, so
    // posting stays off, and endpointRefusal says why.
    void ApplyDeployment(const engine::os::DeploymentSettings& deployment);
};

// The endpoint URL as it may be shown: scheme, host, port and path only.
std::string EndpointForDisplay(const std::string& url);

}  // namespace telemetry
