/*
 * Turns the deployment settings into the client's configuration and leaves the judgement of
 * whether an address may carry secrets to the engine's own check.
 */
#include "platform/client/PlatformConfig.h"

#include "engine/os/DeploymentSettings.h"
#include "engine/os/SecretAddress.h"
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
    // Without a setting the id stays empty here; WebComms::Configure then puts
    // DefaultPlatformGameId in its place.
    if (!settings.platformGameId.empty()) config.platformGameId = settings.platformGameId;
    config.profileSite = settings.profileSite;
    return config;
}

bool IsAllowedBaseUrl(std::string_view url, std::string& why) {
    return engine::os::IsSecretSafeAddress(url, "the platform address", why);
}

}  // namespace Corvane::Zentrio
