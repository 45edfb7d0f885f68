#pragma once

#include <string>

namespace engine::os {

// Where this installation talks to: the telemetry collection endpoint and the account platform, with
// their keys. Nothing here is compiled in; an empty member means "not configured", and the subsystem that
// needs it stays offline and says so once.
struct DeploymentSettings {
    std::string telemetryEndpoint, telemetryApiKey, platformBaseUrl, platformApiKey, gameId, profileSite,
        platformGameId;

    // Reads $XDG_CONFIG_HOME/wumpets/deployment.json (else ~/.config/wumpets/deployment.json), members
    // "telemetryEndpoint", "telemetryApiKey", "platformBaseUrl", "platformApiKey", "gameId",
    // "platformGameId", "profileSite", each overridden by a non-empty WUMPETS_TELEMETRY_ENDPOINT,
    // WUMPETS_TELEMETRY_KEY, WUMPETS_PLATFORM_URL, WUMPETS_PLATFORM_KEY, WUMPETS_GAME_ID,
    // WUMPETS_PLATFORM_GAME_ID or WUMPETS_PROFILE_SITE. "gameId" names the game to telemetry only; the
    // platform's name for it is "platformGameId". A missing file is silent; a malformed one logs one line and
    // counts as absent. Never logs a key or any other value read.
    static DeploymentSettings Load();

    // The file Load() reads; empty when neither XDG_CONFIG_HOME nor a home directory is known.
    static std::string FilePath();
};

}  // namespace engine::os
