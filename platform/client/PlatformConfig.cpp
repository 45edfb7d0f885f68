#include "platform/client/PlatformConfig.h"

#include "engine/os/DeploymentSettings.h"
#include "engine/os/SecretAddress.h"
#include "platform/user/GameIdentifiers.h"

namespace Corvane::Zentrio {

PlatformConfig PlatformConfig::FromDeployment() {
    const engine::os::DeploymentSettings settings = engine::os::DeploymentSettings::Load();
    PlatformConfig config;
    config.baseUrl = settings.platformBaseUrl;
    config.apiKey = settings.platformApiKey;
    config.gameId = settings.gameId.empty() ? GameIdentifiers::gameID : settings.gameId;
    config.profileSite = settings.profileSite;
    return config;
}

bool IsAllowedBaseUrl(std::string_view url, std::string& why) {
    return engine::os::IsSecretSafeAddress(url, "the platform address", why);
}

}  // namespace Corvane::Zentrio
