/*
 * Sends the account, badge and ad requests and routes each result back to its request by hash. A
 * sender posts through AWSWrapper and keeps the returned hash; OnAPICallFinishedCallback,
 * subscribed in Init, compares the response's hash with the kept ones. Results drive the next
 * step: a readable profile registers the game, a successful registration sends the badge event,
 * and the answer to that goes to EventManagerBase. The overlay and the ad manager are told of the
 * results that concern them.
 */
#include "platform/client/WebComms.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/ResetHooks.h"
#include "platform/client/EventManagerBase.h"
#include "platform/gateway/APIErrorMessages.h"
#include "platform/gateway/AWSWrapper.h"
#include "platform/gateway/PlatformJson.h"
#include "platform/user/CurrentZentrian.h"
#include "platform/user/GameIdentifiers.h"

namespace Corvane::Zentrio {

using engine::Log;

namespace {

bool g_configured = false;
bool g_online = false;
std::size_t g_subscription = 0;
// Neither pointer is owned, and null means nobody is registered, so each use tests for it.
IAccountOverlay* g_overlay = nullptr;
IAdManager* g_ads = nullptr;

[[maybe_unused]] const bool kForgottenByEachRuntime = engine::AddResetHook(&WebComms::Reset);

// Calls nobody waits for (ads, badge events, registering the game) go as background calls.
std::string Post(const std::string& path, const std::string& body,
                 AWSWrapper::CallKind kind = AWSWrapper::CallKind::Asked) {
    return AWSWrapper::ApiCall(AWSRequestModel(path, "", &WebComms::_headers, body, "POST", false, ""), kind);
}
constexpr auto kBackground = AWSWrapper::CallKind::Background;

// The answer as JSON; a successful answer that cannot be read is logged (once, here).
std::optional<nlohmann::json> ParsedAnswer(const std::string& body, bool successful) {
    if (body.empty()) return std::nullopt;
    std::string why;
    auto parsed = ParseJsonText(body, why);
    // The body of a failed call need not be JSON, so only a successful one is worth a warning.
    if (!parsed && successful) Log::Warning("WebComms: answer not read: " + why);
    return parsed;
}

// The result points into `answer` and is valid only while that stays alive and unchanged.
const nlohmann::json* DataOf(const std::optional<nlohmann::json>& answer) {
    if (!answer || !answer->is_object()) return nullptr;
    auto it = answer->find("data");
    return it == answer->end() ? nullptr : &*it;
}

// Null data, a missing member and a member that is not a text all read as empty.
std::string DataText(const nlohmann::json* data, const char* name) {
    return data == nullptr ? std::string() : StringMember(*data, name).value_or("");
}

void LogCodeMessage(std::int32_t code) {
    Log::Info(APIErrorMessages::GetErrorMessage(code));
}

}  // namespace

void WebComms::Configure(const PlatformConfig& config) {
    g_configured = true;
    // Going offline and wiping the address and key come first, so both early returns below leave
    // the client without an address to call.
    g_online = false;
    _game = config.platformGameId.empty() ? PlatformConfig::DefaultPlatformGameId() : config.platformGameId;
    AWSWrapper::rootUrl.clear();
    AWSWrapper::apiKey.clear();
    _key.clear();
    std::string why;
    if (config.baseUrl.empty() || config.apiKey.empty()) {
        // The usual state of a game without an account platform: said once, and not as a fault.
        Log::Info(
            "WebComms: no platform address or API key in the deployment settings; the account features "
            "stay offline");
        return;
    }
    if (!IsAllowedBaseUrl(config.baseUrl, why)) {
        Log::Warning("WebComms: " + why + "; the account features stay offline");
        return;
    }
    // The endpoint paths begin with a slash, so trailing ones are cut from the root: "a//" becomes
    // "a", and joining it with a path gives a single slash.
    std::string root = config.baseUrl;
    while (!root.empty() && root.back() == '/') root.pop_back();
    AWSWrapper::rootUrl = root;
    AWSWrapper::apiKey = config.apiKey;
    _key = config.apiKey;
    // Init copies the key into the headers, so once it has run a new configuration has to replace
    // that copy here.
    if (initialized) _headers.Set("x-api-key", _key);
    g_online = true;
}

bool WebComms::IsOnline() {
    return g_online;
}

void WebComms::Init() {
    // A second pass would add another listener and overwrite the subscription id needed to remove
    // the first.
    if (initialized) return;
    if (!g_configured) Configure(PlatformConfig::FromDeployment());
    initialized = true;
    _headers.Set("content-type", "application/json");
    _headers.Set("x-api-key", _key);
    g_subscription = AWSWrapper::onApiCallFinished().AddListener(&WebComms::OnAPICallFinishedCallback);
    adHashStringMap.clear();
    APIErrorMessages::Init();
}

// Stops results from being dispatched but keeps the configuration, tokens and hashes. A later Init
// therefore reuses the same address and key; Reset is the one that forgets them.
void WebComms::UnInit() {
    initialized = false;
    _headers = {};
    AWSWrapper::onApiCallFinished().RemoveListener(g_subscription);
    g_subscription = 0;
    APIErrorMessages::UnInit();
}

bool WebComms::LoggedIn() {
    // Both are needed: a login that has brought a token while the zid is still unknown does not
    // count as signed in.
    return !accessToken.empty() && !CurrentZentrian::zid.empty();
}

void WebComms::ClearLogin() {
    accessToken.clear();
    refreshToken.clear();
}

// Unlike ClearLogin, this leaves refreshToken in place, but it also forgets the account and tells
// the ad manager.
void WebComms::BasicLogout() {
    accessToken.clear();
    accessTokenExpireTime.clear();
    CurrentZentrian::ClearZentrian();
    if (g_ads != nullptr) g_ads->LogOut();
}

void WebComms::SetOverlay(IAccountOverlay* overlay) {
    g_overlay = overlay;
}
void WebComms::SetAdManager(IAdManager* ads) {
    g_ads = ads;
}

std::string WebComms::Body(const std::vector<std::pair<std::string, std::string>>& members,
                           const std::string& events) {
    std::string body = "{";
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i > 0) body += ",";
        body += JsonString(members[i].first) + ": " + JsonString(members[i].second);
    }
    // With a member "a" of value "1" and the events text "events":[] the result is {"a":
    // "1","events":[]}. The comma presumes at least one member before it.
    if (!events.empty()) body += "," + events;
    return body + "}";
}

std::int32_t WebComms::ResultCode(const std::string& body) {
    return ResultCodeOf(body);
}

void WebComms::BasicLogin(const std::string& username, const std::string& password) {
    if (!initialized) Init();
    Log::Info("Login Request: ");
    // The hash is known only once the call returns, so the result has to be delivered after that
    // to be recognised.
    authHash = Post(loginURL, Body({{"email", username}, {"password", password}}));
    loggingIn = true;
}

void WebComms::GetProfile() {
    if (!initialized) Init();
    Log::Info("Get Profile Request: ");
    profileHash = Post("/zentrians/getprofile", Body({{"accessToken", accessToken}}));
}

void WebComms::RegisterGame() {
    if (!initialized) Init();
    Log::Info("Register Request: ");
    registerHash =
        Post("/zentrians/registergame", Body({{"accessToken", accessToken}, {"game", _game}}), kBackground);
}

// `eventData` is a bare member such as "events":[...], not an object of its own, because Body
// splices it in after the token and the game.
void WebComms::SendBadgeEvent(const std::string& eventData) {
    if (!initialized) Init();
    Log::Info("Event Request: ");
    eventHash = Post("/zentrians/event", Body({{"accessToken", accessToken}, {"game", _game}}, eventData),
                     kBackground);
}

// Uses the same endpoint as SendBadgeEvent but keeps its hash apart. Its answer is thus ignored
// instead of being read for badges, and it does not displace a badge event still under way.
void WebComms::SendGameData(const std::string& gameData) {
    if (!initialized) Init();
    Log::Info("Event Request: ");
    gameDataHash = Post("/zentrians/event", Body({{"accessToken", accessToken}, {"game", _game}}, gameData),
                        kBackground);
}

void WebComms::RequestRefreshToken() {
    if (!initialized) Init();
    Log::Info("Refresh Request");
    refreshHash =
        Post("/zentrians/refreshtoken", Body({{"accessToken", accessToken}, {"refreshToken", refreshToken}}));
    loggingIn = true;
}

void WebComms::SendCertificateEmail(const std::string& email, const std::string& firstName,
                                    const std::string& zid) {
    Log::Info("Email Certificate Request");
    certificateHash =
        Post("/zentrians/sendcertificateemail",
             Body({{"email", email}, {"firstName", firstName}, {"zid", zid}, {"gameID", "all"}}));
}

void WebComms::SendCertificateEmailAll(const std::string& email, const std::string& firstName,
                                       const std::string& zid) {
    Log::Info("Email Certificate Request");
    certificateHash =
        Post("/zentrians/sendcertificateemail",
             Body({{"email", email}, {"firstName", firstName}, {"zid", zid}, {"gameID", _game}}));
}

void WebComms::SendGetAdRequest(const std::string& AdID) {
    if (!initialized) Init();
    const std::string body = Body(
        {{"game", _game}, {"adid", AdID}, {"zip", LoggedIn() ? CurrentZentrian::GetZipCode() : "default"}});
    Log::Info("Ad Request: " + AdID);
    // Ads keep a list instead of one hash, so requests for several slots can be under way
    // together.
    adHashStringMap.push_back(Post("/zentrians/getad", body, kBackground));
}

void WebComms::OnAPICallFinishedCallback(const AWSResponseModel& response) {
    const std::string& hash = response.apiHash;
    // A timeout becomes -1, which fails each test for 200 below, so the branches handle it as a
    // failure without a case of their own.
    const int status = response.isTimeout ? -1 : response.GetStatusCode();
    const std::string& body = response.apiResponse;
    const auto answer = ParsedAnswer(body, status == 200);
    const std::int32_t code = answer ? ResultCodeOfJson(*answer) : 0;
    // Code 0 stands for "no usable code"; no branch below accepts it as a success.
    if (answer && code == 0 && status == 200) Log::Warning("WebComms: answer without an integer \"code\"");
    // What arrived, never what it says: answers carry tokens, e-mail addresses, names and zip codes.
    Log::Info("OnAPICallFinishedCallback for: " + hash + "  SC: " + std::to_string(status) +
              " code: " + std::to_string(code) + " (" + std::to_string(body.size()) + " bytes)");
    // Hashes of calls not yet made are empty, so an empty one would match the first unused field.
    // On a fresh start that is authHash, and the result would be taken for a login.
    if (hash.empty()) return;

    if (hash == authHash) {
        if (status == 200) {
            const nlohmann::json* data = DataOf(answer);
            // Stored on any 200, whatever the code says, so a refusal without "data" leaves the
            // tokens empty.
            accessToken = DataText(data, "accessToken");
            accessTokenExpireTime = DataText(data, "expireDate");
            refreshToken = DataText(data, "refreshToken");
            refreshTokenExpireTime = DataText(data, "refreshTokenExpireDate");
            loginCode = code;
            Log::Info("Login Code: " + std::to_string(code));
        } else {
            Log::Info("Error for Login: " + std::to_string(status));
        }
        if (g_overlay != nullptr)
            g_overlay->HandleLoginRequestResponse(response.isTimeout, status, loginCode);
    } else if (hash == profileHash) {
        if (status == 200) {
            getProfileCode = code;
            // The code is tested first, so a refused answer never reaches ParseUserData and cannot
            // touch the account.
            if (code == 10600 && CurrentZentrian::ParseUserData(body)) {
                RegisterGame();
                if (g_ads != nullptr) g_ads->LogIn();
            } else {
                // A success code with a profile that cannot be read (logged by the parser) counts as failing:
                // nothing half-read is kept and the overlay hears of a failure.
                if (code == 10600) {
                    getProfileCode = 0;
                } else {
                    LogCodeMessage(code);
                }
                // Without a profile the game is not registered and no badge event follows, so
                // whoever waits for badge data is released here.
                EventManagerBase::BadgeEventFailed();
            }
        } else {
            Log::Info("Error for GetProfile: " + std::to_string(status));
        }
        if (g_overlay != nullptr)
            g_overlay->HandleGetProfileResponse(response.isTimeout, status, getProfileCode);
    } else if (hash == registerHash) {
        if (status == 200) {
            registerGameCode = code;
            LogCodeMessage(code);
            if (code == 10700 || code == 10705) {
                // SendBadgeEvent marks the answer as awaited before ReadyToShowBadges raises the
                // request, so a display that reacts to the request finds the wait already on.
                EventManagerBase::SendBadgeEvent();
                EventManagerBase::ReadyToShowBadges();
            } else {
                EventManagerBase::BadgeEventFailed();
            }
        } else {
            Log::Info("Error for Register Game: " + std::to_string(status));
        }
    } else if (hash == eventHash) {
        if (status == 200) {
            eventCode = code;
            if (code == 10800) {
                // Takes the raw text, since ParseEventAnswer does its own parsing. It also ends
                // the wait itself, which is why only the other branches call BadgeEventFailed.
                EventManagerBase::ParseEventReturnData(body);
            } else {
                EventManagerBase::BadgeEventFailed();
                LogCodeMessage(code);
            }
        } else {
            EventManagerBase::BadgeEventFailed();
            Log::Info("SendEvent error: " + std::to_string(status));
        }
    } else if (hash == gameDataHash) {
        // Data events are fire and forget.
    } else if (hash == refreshHash) {
        if (status == 200) {
            // eventCode is shared: badge event, refresh, certificate and ad results all write it,
            // so it holds the code of whichever came last with status 200.
            eventCode = code;
            if (code == 10900) {
                GetProfile();
                // Skips the overlay call below: the overlay hears of a refresh directly only when
                // it fails, and a success reaches it through HandleGetProfileResponse.
                return;
            }
            LogCodeMessage(code);
        } else {
            Log::Info("RequestRefreshToken error: " + std::to_string(status));
        }
        if (g_overlay != nullptr)
            g_overlay->HandleRequestRefreshTokenResponse(response.isTimeout, status, code);
    } else if (hash == certificateHash) {
        if (status == 200) {
            eventCode = code;
            if (code == 12200) {
                Log::Info("Certificate e-mail sent");
                if (g_overlay != nullptr) g_overlay->EmailSentSuccessfully();
            } else {
                LogCodeMessage(code);
                if (g_overlay != nullptr) g_overlay->EmailFailed();
            }
        } else {
            Log::Info(std::to_string(status));
            if (g_overlay != nullptr) g_overlay->EmailFailed();
        }
    } else if (auto ad = std::find(adHashStringMap.begin(), adHashStringMap.end(), hash);
               ad != adHashStringMap.end()) {
        // Removed before the status is looked at, so a failed request leaves no entry behind.
        // `hash` refers to the response, not to the list, and stays valid.
        adHashStringMap.erase(ad);
        if (status == 200) {
            eventCode = code;
            if (code == 12300) {
                std::string why;
                const nlohmann::json* data = DataOf(answer);
                auto slot = data == nullptr ? std::nullopt : ReadAdSlot(*data, why);
                if (!slot) {
                    // `why` is still empty when there was no "data" to read, hence the fallback
                    // text.
                    Log::Warning("WebComms: ad answer not used: " + (why.empty() ? "no \"data\"" : why));
                } else if (g_ads != nullptr) {
                    g_ads->ProcessReturnData(*slot);
                }
            } else {
                LogCodeMessage(code);
            }
        } else {
            Log::Info(std::to_string(status));
        }
    }
}

void WebComms::Reset() {
    // UnInit has to run while the subscription id is still held; otherwise the old listener would
    // stay and the next Init would add a second one.
    if (initialized) UnInit();
    g_configured = false;
    g_online = false;
    _game = PlatformConfig::DefaultPlatformGameId();
    accessToken.clear();
    refreshToken.clear();
    accessTokenExpireTime.clear();
    refreshTokenExpireTime.clear();
    for (std::string* hash :
         {&authHash, &profileHash, &registerHash, &eventHash, &gameDataHash, &refreshHash, &certificateHash})
        hash->clear();
    adHashStringMap.clear();
    loginCode = getProfileCode = registerGameCode = eventCode = 0;
    loggingIn = false;
    // Dropped without notice, so the overlay and the ad manager must register again after a reset.
    g_overlay = nullptr;
    g_ads = nullptr;
}

}  // namespace Corvane::Zentrio
