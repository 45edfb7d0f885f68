/*
 * Loads the settings asset and the version text on first use, keeps both in function-local
 * statics, and turns the settings into text fit for a log. ApplyDeployment then lays the endpoint,
 * key and game id over the loaded asset. Reset drops both statics, so the next getter reads again,
 * while anyone still holding the old shared pointer keeps the old asset.
 */
#include "telemetry/runtime/EventRecorderSettings.h"

#include <array>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/os/DeploymentSettings.h"
#include "engine/os/SecretAddress.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "telemetry/runtime/EventRecorderLog.h"

namespace telemetry {

namespace {

std::shared_ptr<EventRecorderSettingsSO>& Loaded() {
    static std::shared_ptr<EventRecorderSettingsSO> settings;
    return settings;
}

std::string& LoadedVersion() {
    static std::string version;
    return version;
}

std::string FloatText(float value) {
    // The shortest form of a float fits well within 32 characters, so the error code needs no
    // check. to_chars ignores the locale: 60.0f gives "60" and 0.5f gives "0.5" everywhere.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace

const char* EventIdModeName(EventIdMode mode) {
    return mode == EventIdMode::Device ? "Device" : "Session";
}

const char* BuildUseCaseName(BuildUseCase useCase) {
    switch (useCase) {
        case BuildUseCase::PlayTest:
            return "PlayTest";
        case BuildUseCase::AppStore:
            return "AppStore";
        case BuildUseCase::Development:
            break;
    }
    return "Development";
}

std::shared_ptr<EventRecorderSettingsSO> EventRecorderSettingsSO::GetInstance() {
    auto& settings = Loaded();
    // A failed load leaves the pointer null, so each later call tries again and logs again.
    if (!settings) {
        settings =
            engine::Resources::TryLoad<EventRecorderSettingsSO>(EventRecorderConstants::SettingsResourcePath);
        if (!settings) engine::Log::Error("Could not find or create Event Recorder Settings File");
    }
    return settings;
}

std::shared_ptr<EventRecorderSettingsSO> EventRecorderSettingsSO::Peek() {
    return Loaded();
}

void EventRecorderSettingsSO::Reset() {
    Loaded().reset();
    LoadedVersion().clear();
}

std::string EventRecorderSettingsSO::GetEventRecorderVersion() {
    std::string& version = LoadedVersion();
    if (version.empty()) {
        const auto asset =
            engine::Resources::TryLoad<engine::TextAsset>(EventRecorderConstants::VersionResourcePath);
        if (asset && !asset->text.empty()) {
            version = asset->text;
            while (!version.empty() && (version.back() == '\n' || version.back() == '\r')) version.pop_back();
        } else {
            // The fallback is kept like a real version, so the error is logged once until Reset.
            version = "vx.x.x";
            EventRecorderLog::LogError("Could not read Event Recorder Version From File!");
        }
    }
    return version;
}

std::string EndpointForDisplay(const std::string& url) {
    std::string shown = url.substr(0, url.find_first_of("?#"));
    const auto scheme = shown.find("://");
    const auto hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const auto hostEnd = shown.find('/', hostStart);
    // Searching backwards from the end of the host part finds the last "@" there, so user info
    // that itself holds an "@" goes completely, while an "@" in the path stays.
    const auto at = shown.rfind('@', hostEnd == std::string::npos ? shown.size() : hostEnd);
    if (at != std::string::npos && at >= hostStart) shown.erase(hostStart, at + 1 - hostStart);
    return shown;
}

std::string EventRecorderSettingsSO::GetInfoString() const {
    const std::string endpoint = targetEndpoint ? EndpointForDisplay(targetEndpoint->endpoint) : "";
    return "Event Recorder Settings: [" + GetEventRecorderVersion() + "] [Event Id: " + eventId +
           "] [Event Id Mode: " + EventIdModeName(eventIdMode) +
           "] [Use Case: " + BuildUseCaseName(buildUseCase) + "] [Endpoint: " + endpoint +
           "] [Build Type: PRODUCTION] | [Post Interval: " + FloatText(postInterval) +
           "] [Use Permalog: " + (storeEventsPermanently ? "True" : "False") + "]";
}

std::string EventRecorderSettingsSO::GetInfoStringWithNewlines() const {
    const std::string endpoint = targetEndpoint ? EndpointForDisplay(targetEndpoint->endpoint) : "";
    return "Event Recorder Settings: \n- [" + GetEventRecorderVersion() + "] \n- [Event Id: " + eventId +
           "] \n- [Event Id Mode: " + EventIdModeName(eventIdMode) +
           "] \n- [Use Case: " + BuildUseCaseName(buildUseCase) + "] \n- [Endpoint: " + endpoint +
           "] \n- [Build Type: PRODUCTION] | \n- [Post Interval: " + FloatText(postInterval) +
           "] \n- [Use Permalog: " + (storeEventsPermanently ? "True" : "False") + "]";
}

void EventRecorderSettingsSO::ApplyDeployment(const engine::os::DeploymentSettings& deployment) {
    std::string endpoint = deployment.telemetryEndpoint;
    // Cleared first, so a refusal from an earlier call does not outlive a new endpoint.
    endpointRefusal.clear();
    if (!endpoint.empty() &&
        !engine::os::IsSecretSafeAddress(endpoint, "the telemetry endpoint", endpointRefusal))
        endpoint.clear();
    // The key is stored even when the endpoint was refused; IsConfigured needs both, so posting
    // stays off.
    targetEndpoint = std::make_shared<EventRecorderEndpointSO>(
        EventRecorderEndpointSO{std::move(endpoint), deployment.telemetryApiKey});
    // An empty game id leaves the asset's own eventId in place.
    if (!deployment.gameId.empty()) eventId = deployment.gameId;
}

}  // namespace telemetry
