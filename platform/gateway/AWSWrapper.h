#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIEvent.h"
#include "platform/gateway/AWSRequestModel.h"
#include "platform/gateway/AWSResponseModel.h"

namespace engine::net {
class HttpRequest;
}

namespace Corvane::Zentrio {

// The one gateway of every platform call: a queue sent strictly one call at a time, the standard headers,
// a time-out on the game clock, and one completion event that tags each result with its call hash. It
// lives on a hidden object of the current scene, made by the first call: when the scene goes, a call in
// flight ends without delivery, the queue is dropped, and the next call makes a new gateway.
class AWSWrapper : public engine::Component {
public:
    // Settings, fixed at start (tests change them); every runtime puts them back to their start values when
    // it starts and when it ends. rootUrl and apiKey come from the deployment settings through the client;
    // with no rootUrl every call fails as if the server were unreachable.
    static std::string rootUrl;
    static bool isUseApiKey;
    static std::string apiKey;
    static constexpr const char* apiKeyAlias = "x-api-key";
    static constexpr const char* contentTypeAlias = "Content-Type";
    static constexpr const char* contentType = "application/json";
    static float timeOut;
    static bool isCache;
    static std::string cacheFileName;
    static float minRetryTime;
    static float maxRetryTime;
    static bool isLog;
    static int apiCallHashLength;
    static void ResetSettings();

    // Subscribers get every result once, on the main thread, in the order the calls were sent.
    static engine::UIEvent<const AWSResponseModel&>& onApiCallFinished();

    // Who waits for a call: the player (signing in, the certificate e-mail) or nobody in particular (ads,
    // badge events, registering the game). A call the player asked for goes before every background call
    // still queued, a background call being sent gives way to it at once (it reads as timed out), and
    // background calls give up after backgroundTimeOut: a slow network never makes the player wait behind
    // them.
    enum class CallKind : std::uint8_t { Asked, Background };
    static float backgroundTimeOut;

    // Queues the call and answers its hash at once; the call leaves within this call when nothing else is
    // being sent. The result comes later, never from inside ApiCall.
    static std::string ApiCall(AWSRequestModel request, CallKind kind = CallKind::Asked);

    // The replay wait after an outcome: back to the minimum after a success, doubled up to the maximum after
    // a failure.
    static float NextRetryTime(float current, bool success);

    struct QueuedCall {
        std::string hash;
        AWSRequestModel request;
        CallKind kind = CallKind::Asked;
    };
    std::deque<QueuedCall> apiQueue;
    engine::RoutineHandle apiRoutine;
    engine::RoutineHandle cacheRoutine;
    std::string cacheFilePath;
    float currentRetryTime = 1.0f;

    void Awake() override;

    // True while a live call is being sent (from leaving until its result was delivered).
    bool IsSending() const { return sending_; }

private:
    struct Outcome {
        bool delivered = false;
        bool timedOut = false;
        std::shared_ptr<engine::net::HttpRequest> http;
    };

    static AWSWrapper& Instance();
    std::string DrawHash() const;
    engine::Routine SendQueue();
    engine::Routine ReplayCache();
    // Sends one call (headers, payload, URL) and waits for it frame by frame up to the time-out. Every
    // argument lives in the awaiting routine's frame.
    // A call that may yield gives up as soon as a call the player asked for is queued.
    engine::Routine Transfer(AWSRequestModel& request, const std::string& url, bool basicGetLine,
                             Outcome& outcome, float limit = timeOut, bool mayYield = false);
    void StartReplayIfIdle();

    bool sending_ = false;
};

}  // namespace Corvane::Zentrio
