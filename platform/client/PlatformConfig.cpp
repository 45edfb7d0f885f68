#include "platform/client/PlatformConfig.h"

#include <algorithm>
#include <cctype>

#include "engine/os/DeploymentSettings.h"
#include "platform/user/GameIdentifiers.h"

namespace Corvane::Zentrio {

std::string PlatformConfig::DefaultPlatformGameId() {
    return std::string("corvanegames.") + GameIdentifiers::gameID;
}

PlatformConfig PlatformConfig::FromDeployment() {
    const engine::os::DeploymentSettings settings = engine::os::DeploymentSettings::Load();
    PlatformConfig config;
    config.baseUrl = settings.platformBaseUrl;
    config.apiKey = settings.platformApiKey;
    if (!settings.platformGameId.empty()) config.platformGameId = settings.platformGameId;
    config.profileSite = settings.profileSite;
    return config;
}

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

bool IsAllowedBaseUrl(std::string_view url, std::string& why) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) {
        why = "the platform address is not a web address";
        return false;
    }
    const std::string scheme = Lower(url.substr(0, schemeEnd));
    const std::string_view rest = url.substr(schemeEnd + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; })) {
        why = "the platform address holds spaces or control characters";
        return false;
    }
    if (authority.find('@') != std::string_view::npos) {
        why = "the platform address carries a user name or password";
        return false;
    }
    std::string host;
    if (!authority.empty() && authority.front() == '[') {
        host = Lower(authority.substr(0, authority.find(']') + 1));
    } else {
        host = Lower(authority.substr(0, authority.find(':')));
    }
    if (host.empty()) {
        why = "the platform address names no host";
        return false;
    }
    if (scheme == "https") return true;
    if (scheme == "http" && (host == "127.0.0.1" || host == "localhost")) return true;
    why = scheme == "http"
              ? "the platform address is not https (plain http is only for 127.0.0.1 and localhost)"
              : "the platform address is neither https nor http";
    return false;
}

}  // namespace Corvane::Zentrio
