#include "engine/os/DeploymentSettings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/FileRead.h"

namespace engine::os {

namespace {

// A few addresses and keys; anything much larger is not a deployment file.
constexpr std::size_t kMaxDeploymentFileBytes = 64u * 1024u;

struct Member {
    const char* jsonName;
    const char* environmentName;
    std::string DeploymentSettings::*field;
};

constexpr Member kMembers[] = {
    {"telemetryEndpoint", "WUMPETS_TELEMETRY_ENDPOINT", &DeploymentSettings::telemetryEndpoint},
    {"telemetryApiKey", "WUMPETS_TELEMETRY_KEY", &DeploymentSettings::telemetryApiKey},
    {"platformBaseUrl", "WUMPETS_PLATFORM_URL", &DeploymentSettings::platformBaseUrl},
    {"platformApiKey", "WUMPETS_PLATFORM_KEY", &DeploymentSettings::platformApiKey},
    {"gameId", "WUMPETS_GAME_ID", &DeploymentSettings::gameId},
    {"platformGameId", "WUMPETS_PLATFORM_GAME_ID", &DeploymentSettings::platformGameId},
    {"profileSite", "WUMPETS_PROFILE_SITE", &DeploymentSettings::profileSite},
};

// An empty HOME counts as unset, and the password database answers instead. Its entry lives in
// static storage, so the path is copied into the returned string.
std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return {};
}

void Malformed(const std::string& path, const std::string& why) {
    // Only the path and the reason: the parser's own message may quote the file's text, keys included.
    Log::Warning("DeploymentSettings: ignoring malformed \"" + path + "\": " + why);
}

// Fills the members the file gives. Any fault leaves settings untouched: the file counts as absent.
void ReadFile(const std::string& path, DeploymentSettings& settings) {
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(std::filesystem::symlink_status(path, error))) return;
    std::string text;
    std::string why;
    // A pipe, a device or a padded file must neither hold the first frame nor fill the memory.
    if (!ReadWholeFile(path, kMaxDeploymentFileBytes, text, why)) {
        Malformed(path, why);
        return;
    }
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        Malformed(path, "not JSON");
        return;
    }
    if (!document.is_object()) {
        Malformed(path, "not a JSON object");
        return;
    }
    DeploymentSettings read;
    for (const Member& member : kMembers) {
        const auto found = document.find(member.jsonName);
        if (found == document.end() || found->is_null()) continue;
        if (!found->is_string()) {
            Malformed(path, std::string("member \"") + member.jsonName + "\" is not a string");
            return;
        }
        read.*member.field = found->get<std::string>();
    }
    settings = std::move(read);
}

}  // namespace

std::string DeploymentSettings::FilePath() {
    // Relative values of XDG_CONFIG_HOME are invalid by the base-directory rules and are ignored.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        return (std::filesystem::path(xdg) / "wumpets" / "deployment.json").string();
    }
    const std::string home = HomeDirectory();
    // Going on with an empty home would give a relative path, and the file would be looked for
    // under the working directory.
    if (home.empty()) return {};
    return (std::filesystem::path(home) / ".config" / "wumpets" / "deployment.json").string();
}

DeploymentSettings DeploymentSettings::Load() {
    DeploymentSettings settings;
    ReadFile(FilePath(), settings);
    for (const Member& member : kMembers) {
        // An empty variable does not blank out a value that came from the file.
        if (const char* value = std::getenv(member.environmentName); value != nullptr && value[0] != '\0') {
            settings.*member.field = value;
        }
    }
    return settings;
}

}  // namespace engine::os
