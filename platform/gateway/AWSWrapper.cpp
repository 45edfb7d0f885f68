/*
 * Sends platform calls from a queue in one coroutine and replays failed cacheable ones from a file
 * in another. ApiCall queues a call and starts SendQueue if it is idle; SendQueue takes one call
 * at a time through Transfer, announces the result, stores the call if it failed and may be
 * cached, and then starts ReplayCache unless it is running. Both routines share Transfer and
 * currentRetryTime, and sending_ keeps a second SendQueue from starting. Settings are static and
 * outlive the gateway object, which is made on demand.
 */
#include "platform/gateway/AWSWrapper.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/net/HttpRequest.h"
#include "engine/storage/PersistentData.h"
#include "platform/gateway/RequestCache.h"

namespace Corvane::Zentrio {

namespace {

constexpr bool kUseApiKey = true;
constexpr float kTimeOut = 30.0f;
constexpr const char* kCacheFileName = "request-cache";
constexpr float kMinRetryTime = 1.0f;
constexpr float kMaxRetryTime = 64.0f;
constexpr int kApiCallHashLength = 10;
constexpr float kBackgroundTimeOut = 10.0f;

constexpr std::string_view kHashAlphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

void Say(const std::string& line) {
    if (AWSWrapper::isLog) engine::Log::Info(line);
}

AWSResponseModel BuildResponse(const std::string& hash, bool delivered,
                               const engine::net::HttpRequest* http) {
    AWSResponseModel response;
    response.apiHash = hash;
    response.isTimeout = !delivered;
    // An undelivered call keeps its headers absent and its text empty, so GetStatusCode gives -1
    // for it.
    if (delivered && http != nullptr) {
        SerializableDictionay<std::string, std::string> headers;
        headers.Set(AWSResponseModel::kStatusLineHeader, http->statusLine());
        for (const auto& [name, value] : http->responseHeaders()) {
            // A server header called "Status" in any casing is left out, so it cannot stand beside
            // or replace the status line stored above.
            if (!SameNameIgnoringCase(name, AWSResponseModel::kStatusLineHeader)) headers.Set(name, value);
        }
        response.apiHeader = std::move(headers);
        response.apiResponse = http->text();
    }
    return response;
}

}  // namespace

std::string AWSWrapper::rootUrl;
bool AWSWrapper::isUseApiKey = kUseApiKey;
std::string AWSWrapper::apiKey;
float AWSWrapper::timeOut = kTimeOut;
bool AWSWrapper::isCache = false;
std::string AWSWrapper::cacheFileName = kCacheFileName;
float AWSWrapper::minRetryTime = kMinRetryTime;
float AWSWrapper::maxRetryTime = kMaxRetryTime;
bool AWSWrapper::isLog = false;
int AWSWrapper::apiCallHashLength = kApiCallHashLength;
float AWSWrapper::backgroundTimeOut = kBackgroundTimeOut;

void AWSWrapper::ResetSettings() {
    rootUrl.clear();
    isUseApiKey = kUseApiKey;
    apiKey.clear();
    timeOut = kTimeOut;
    isCache = false;
    cacheFileName = kCacheFileName;
    minRetryTime = kMinRetryTime;
    maxRetryTime = kMaxRetryTime;
    isLog = false;
    apiCallHashLength = kApiCallHashLength;
    backgroundTimeOut = kBackgroundTimeOut;
}

namespace {
// Only the registration matters, not the value. It stands below the settings because statics of
// one source file are initialized in order, so they exist before the hook can touch them.
[[maybe_unused]] const bool kForgottenByEachRuntime = engine::AddResetHook(&AWSWrapper::ResetSettings);
}  // namespace

engine::UIEvent<const AWSResponseModel&>& AWSWrapper::onApiCallFinished() {
    static engine::UIEvent<const AWSResponseModel&> event;
    return event;
}

float AWSWrapper::NextRetryTime(float current, bool success) {
    // With the start values, repeated failures from 1 second give 2, 4, 8, 16, 32, 64 and then
    // stay at 64; one success returns to 1.
    return success ? minRetryTime : std::min(2.0f * current, maxRetryTime);
}

void AWSWrapper::Awake() {
    engine::ClaimSingleInstance(*this);
    if (isCache) {
        // The path is fixed here, so isCache and cacheFileName must be set before the first call
        // makes the gateway.
        cacheFilePath = engine::PersistentDataPath() + "/" + cacheFileName + ".json";
        RequestCache::Touch(cacheFilePath);
    }
    currentRetryTime = minRetryTime;
}

AWSWrapper& AWSWrapper::Instance() {
    if (AWSWrapper* existing = engine::SingleInstance<AWSWrapper>()) return *existing;
    engine::GameObject* host = engine::GameObject::Create("AWSWrapperGhost");
    return *host->AddComponent<AWSWrapper>();
}

std::string AWSWrapper::DrawHash() const {
    // At least one character: with length 0 each draw would be the same empty text, and the loop
    // would never end once such a call was waiting.
    const int length = std::max(apiCallHashLength, 1);
    for (;;) {
        std::string hash;
        for (int i = 0; i < length; ++i) {
            hash.push_back(kHashAlphabet[static_cast<std::size_t>(
                engine::Random::Range(0, static_cast<int>(kHashAlphabet.size())))]);
        }
        // Compares with the waiting calls. Ten characters out of 62 give about 8.4e17 hashes, so a
        // redraw is rare at the start length.
        const bool taken = std::any_of(apiQueue.begin(), apiQueue.end(),
                                       [&](const auto& entry) { return entry.hash == hash; });
        if (!taken) return hash;
    }
}

std::string AWSWrapper::ApiCall(AWSRequestModel request, CallKind kind) {
    AWSWrapper& gateway = Instance();
    std::string hash = gateway.DrawHash();
    auto& queue = gateway.apiQueue;
    // Behind the calls the player asked for earlier, before every background call.
    const auto place = kind == CallKind::Background
                           ? queue.end()
                           : std::find_if(queue.begin(), queue.end(), [](const QueuedCall& call) {
                                 return call.kind == CallKind::Background;
                             });
    // Keeps the queue in two blocks, asked calls and then background ones, each in order of
    // arrival. With two asked calls and one background call waiting, a new asked call lands at
    // index 2. The hash is copied because it is also the return value.
    queue.insert(place, QueuedCall{hash, std::move(request), kind});
    // A call made by a subscriber during delivery finds sending_ true and is only queued; the
    // running loop picks it up. Transfer waits at least one frame on every path, so SendQueue
    // cannot clear apiRoutine before it is assigned here.
    if (!gateway.sending_) {
        gateway.sending_ = true;
        gateway.apiRoutine = gateway.StartCoroutine(gateway.SendQueue());
    }
    return hash;
}

// Ends in one of three states: delivered, timedOut, or neither, when there was no URL or the
// request finished without success or a response code. The request itself is completed in place,
// so a call cached afterwards already has its content type and payload.
engine::Routine AWSWrapper::Transfer(AWSRequestModel& request, const std::string& url, bool basicGetLine,
                                     Outcome& outcome, float limit, bool mayYield) {
    // Header names are not case-sensitive on the wire: a caller's "content-type" beside ours would be sent
    // as a second Content-Type line, which strict gateways refuse.
    decltype(request.apiHeader) kept;
    for (const auto& [header, value] : request.apiHeader.dict) {
        if (header == contentTypeAlias || !SameNameIgnoringCase(header, contentTypeAlias))
            kept.Set(header, value);
    }
    request.apiHeader = std::move(kept);
    request.apiHeader.Set(contentTypeAlias, contentType);
    // A key the caller put in under this name wins over the configured one.
    if (isUseApiKey && !request.apiHeader.Contains(apiKeyAlias)) request.apiHeader.Set(apiKeyAlias, apiKey);
    if (request.apiPayload.empty()) request.apiPayload = "{}";

    if (url.empty()) {
        // Offline: nothing leaves, and the caller still hears of the call, a frame later.
        co_await engine::WaitNextFrame{};
        co_return;
    }
    // Any method other than exactly "GET" is sent as a POST.
    if (request.apiMethod == "GET") {
        if (basicGetLine) engine::Log::Info("Basic Get at: " + url);
        outcome.http = engine::net::HttpRequest::Get(url);
    } else {
        engine::net::HttpHeaders headers(request.apiHeader.dict.begin(), request.apiHeader.dict.end());
        outcome.http = engine::net::HttpRequest::Post(url, request.apiPayload, std::move(headers));
    }
    float elapsed = 0.0f;
    for (;;) {
        co_await engine::WaitNextFrame{};
        // Checked before the limit, so an answer that is there in the frame that would exceed the
        // limit still counts.
        if (outcome.http->isDone()) break;
        elapsed += engine::Time::deltaTime();
        const bool askedWaits =
            mayYield && std::any_of(apiQueue.begin(), apiQueue.end(),
                                    [](const QueuedCall& call) { return call.kind == CallKind::Asked; });
        if (elapsed > limit || askedWaits) {
            outcome.timedOut = true;
            outcome.http.reset();  // abandoned: whatever it brings later is ignored
            co_return;
        }
    }
    // Any response code counts as delivered, even 404 or 500: the server has answered, so the call
    // is neither cached nor replayed.
    outcome.delivered =
        outcome.http->result() == engine::net::HttpResult::Success || outcome.http->responseCode() > 0;
}

engine::Routine AWSWrapper::SendQueue() {
    while (!apiQueue.empty()) {
        // Moved out before the first wait, because ApiCall may insert into the deque meanwhile and
        // a reference to its front would not survive that.
        auto [hash, request, kind] = std::move(apiQueue.front());
        apiQueue.pop_front();
        // Travels with the record into the cache file, so the replay's log lines show the hash the
        // caller was given.
        request.shadowHash = hash;
        // The override works even without a rootUrl. With neither, the URL stays empty, which
        // Transfer treats as offline.
        std::string url =
            request.basicGETOverrideURL.empty()
                ? (rootUrl.empty() ? std::string() : rootUrl + request.apiUrl + request.apiParameters)
                : request.basicGETOverrideURL;
        Say("AWSWrapper: API call started with hash " + hash + " to " + url);

        Outcome outcome;
        const bool background = kind == CallKind::Background;
        co_await Transfer(request, url, true, outcome, background ? backgroundTimeOut : timeOut, background);
        if (outcome.timedOut) Say("AWSWrapper: API call with hash " + hash + " timed out");
        if (!outcome.timedOut && !outcome.delivered)
            Say("AWSWrapper: API call with hash " + hash + " is not through");
        // Also sets the wait a running replay takes before its next line, so a live success
        // shortens it.
        currentRetryTime = NextRetryTime(currentRetryTime, outcome.delivered);

        onApiCallFinished().Invoke(BuildResponse(hash, outcome.delivered, outcome.http.get()));
        if (outcome.delivered) Say("AWSWrapper: API call made with hash " + hash + " successful");

        // Stored before the replay is started below, so a replay that begins now can already find
        // this call.
        if (!outcome.delivered && request.isCached && isCache) RequestCache::Append(cacheFilePath, request);
        StartReplayIfIdle();
    }
    // Nothing suspends between the loop's empty check and this line, so no call can be queued in
    // between and left unsent.
    sending_ = false;
    apiRoutine = {};
}

void AWSWrapper::StartReplayIfIdle() {
    // With the cache off there is never a cached call, so the replay loop would end at once.
    if (!isCache || cacheRoutine.IsRunning()) return;
    currentRetryTime = minRetryTime;
    cacheRoutine = StartCoroutine(ReplayCache());
}

engine::Routine AWSWrapper::ReplayCache() {
    for (;;) {
        // Each round takes one line, waits, then sends it. The wait comes before the send, so even
        // the first replayed call goes out only after minRetryTime.
        std::optional<AWSRequestModel> cached = RequestCache::TakeNext(cacheFilePath);
        if (!cached) break;
        co_await engine::WaitSeconds{currentRetryTime};
        const std::string hash = cached->shadowHash;
        const std::string url =
            rootUrl.empty() ? std::string() : rootUrl + cached->apiUrl + cached->apiParameters;
        Outcome outcome;
        co_await Transfer(*cached, url, false, outcome);
        const std::string line = "AWSWrapper: cached API call with hash " + hash;
        Say(line + (outcome.timedOut    ? " timed out"
                    : outcome.delivered ? " made successful"
                                        : " is not through"));
        currentRetryTime = NextRetryTime(currentRetryTime, outcome.delivered);
        // Goes to the end of the file, behind the other stored calls. Append drops the "x-api-key"
        // header, and Transfer fills in the current key on the next try.
        if (!outcome.delivered) RequestCache::Append(cacheFilePath, *cached);
    }
    cacheRoutine = {};
}

}  // namespace Corvane::Zentrio
