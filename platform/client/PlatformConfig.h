#pragma once

#include <string>
#include <string_view>

namespace Corvane::Zentrio {

// Where the client talks to, from the deployment settings; nothing of it is compiled in.
struct PlatformConfig {
    std::string baseUrl;
    std::string apiKey;
    // The game's whole name on the platform ("corvanegames.wumpets" unless the deployment's
    // "platformGameId" says otherwise); the deployment's "gameId" is telemetry's and does not change it.
    std::string platformGameId;
    std::string profileSite;

    static std::string DefaultPlatformGameId();

    // "platformBaseUrl", "platformApiKey", "platformGameId", "profileSite" of the deployment settings.
    static PlatformConfig FromDeployment();
};

// True for a base URL the password and the tokens may travel to: https, or http to 127.0.0.1 or localhost
// only; never with a user name or password inside. Otherwise false with `why` set (without the URL).
bool IsAllowedBaseUrl(std::string_view url, std::string& why);

}  // namespace Corvane::Zentrio
