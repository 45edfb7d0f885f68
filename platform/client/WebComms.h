#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/client/AdAnswer.h"
#include "platform/client/PlatformConfig.h"
#include "platform/gateway/AWSRequestModel.h"
#include "platform/gateway/AWSResponseModel.h"
#include "platform/user/GameIdentifiers.h"

namespace Corvane::Zentrio {

// What the account overlay hears from the client. The overlay registers itself with WebComms::SetOverlay.
class IAccountOverlay {
public:
    virtual ~IAccountOverlay() = default;
    virtual void HandleLoginRequestResponse(bool responseTimeout, int statusCode, int responseCode) = 0;
    virtual void HandleGetProfileResponse(bool responseTimeout, int statusCode, int responseCode) = 0;
    virtual void HandleRequestRefreshTokenResponse(bool responseTimeout, int statusCode,
                                                   int responseCode) = 0;
    virtual void EmailSentSuccessfully() = 0;
    virtual void EmailFailed() = 0;
};

// What the ad manager hears from the client. Registered with WebComms::SetAdManager.
class IAdManager {
public:
    virtual ~IAdManager() = default;
    virtual void LogIn() = 0;
    virtual void LogOut() = 0;
    virtual void ProcessReturnData(const AdSlotData& data) = 0;
};

// The game's client of the platform's API: the tokens, every endpoint's body, the hash of the last call
// of each kind, and the dispatch of every result by its hash (only the latest call of a kind is
// recognised). Passwords and tokens never reach a log line, a file or a URL.
class WebComms {
public:
    static inline bool initialized = false;
    static inline std::string _key;
    static inline HeaderDictionary _headers;
    // The deployment's game id replaces the built-in one at Configure.
    static inline std::string _game = std::string("corvanegames.") + GameIdentifiers::gameID;
    static constexpr const char* loginURL = "/zentrians/login";
    static inline std::string accessToken, refreshToken;
    static inline std::string accessTokenExpireTime, refreshTokenExpireTime;
    static inline std::string authHash, profileHash, registerHash, eventHash, gameDataHash, refreshHash,
        certificateHash;
    static inline std::vector<std::string> adHashStringMap;
    static inline std::int32_t loginCode = 0, getProfileCode = 0, registerGameCode = 0, eventCode = 0;
    static inline bool loggingIn = false;

    // Sets where calls go and with which key. A missing address or key, or an address that is refused
    // (see IsAllowedBaseUrl), leaves the client offline: every call then fails as unreachable, and one log
    // line says why. Init uses the deployment settings unless this was called before.
    static void Configure(const PlatformConfig& config);
    static bool IsOnline();
    // The platform id of the game: "corvanegames." followed by the game id.
    static std::string GameId() { return _game; }

    static void Init();
    static void UnInit();
    static bool LoggedIn();
    static void ClearLogin();
    static void BasicLogout();

    static void BasicLogin(const std::string& username, const std::string& password);
    static void GetProfile();
    static void RegisterGame();
    static void SendBadgeEvent(const std::string& eventData);
    static void SendGameData(const std::string& gameData);
    static void RequestRefreshToken();
    static void SendCertificateEmail(const std::string& email, const std::string& firstName,
                                     const std::string& zid);
    static void SendCertificateEmailAll(const std::string& email, const std::string& firstName,
                                        const std::string& zid);
    static void SendGetAdRequest(const std::string& AdID);

    static void OnAPICallFinishedCallback(const AWSResponseModel& response);

    // Null unregisters. The registered object must unregister before it goes.
    static void SetOverlay(IAccountOverlay* overlay);
    static void SetAdManager(IAdManager* ads);

    // One JSON object on one line: {"key": "value","key": "value"}, each value a JSON string, then `events`
    // (already JSON text) after a comma when not empty.
    static std::string Body(const std::vector<std::pair<std::string, std::string>>& members,
                            const std::string& events = {});
    // The integer "code" of an answer, or 0 when the body is not JSON or has no such code.
    static std::int32_t ResultCode(const std::string& body);

    // Back to the state of a fresh start: not configured, not initialized, no tokens, no hashes. Every
    // runtime does this when it starts and when it ends.
    static void Reset();
};

}  // namespace Corvane::Zentrio
