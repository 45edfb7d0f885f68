#pragma once

#include <string>
#include <string_view>

namespace Corvane::Zentrio {

// Where the client talks to, from the deployment settings; nothing of it is compiled in.
struct PlatformConfig {
    std::string baseUrl;
    std::string apiKey;
    // The game's name on the platform; the built-in one when the deployment names none.
    std::string gameId;
    std::string profileSite;

    // "platformBaseUrl", "platformApiKey", "gameId", "profileSite" of the deployment settings.
    static PlatformConfig FromDeployment();
};

// True for a base URL the password and the tokens may travel to: https, or http to 127.0.0.1 or localhost
// only; never with a user name or password inside. Otherwise false with `why` set (without the URL).
bool IsAllowedBaseUrl(std::string_view url, std::string& why);

}  // namespace Corvane::Zentrio
