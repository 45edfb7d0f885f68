#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Guid.h"
#include "engine/core/Routine.h"

namespace telemetry {

// Delivers stored events to the collection endpoint: one POST per user with its backlog (or permanent log)
// as a JSON array of envelopes. The routines run on their host's main thread; start them with the event
// manager's StartCoroutine.
class EventPoster {
public:
    using ResponseCallback = std::function<void(bool success, const std::string& error)>;
    using FinishedCallback = std::function<void(bool success)>;
    using ResultCallback = std::function<void(bool success, const std::string& message)>;

    static constexpr const char* kPostingOffMessage =
        "Posting is off: the deployment settings give no telemetry endpoint and key.";

    static void QueueBacklogForPost(const engine::Guid& userId);
    static bool WaitingForPost();
    static const std::set<engine::Guid>& BacklogsAwaitingPost();
    static bool CurrentlyPostingAllBacklogs();

    // The "Idempotency-Key" of a post: 32 hex digits that depend on the body alone, so a post sent again
    // after a kill (same user, same events) carries the same key and the endpoint can take it once.
    static std::string IdempotencyKey(std::string_view body);

    // One POST with "x-api-key", "Content-Type: application/json" and "Idempotency-Key". Gives up after the
    // settings' postTimeoutSeconds of real time; success is a 2xx answer.
    static engine::Routine PostRoutine(std::string payload, ResponseCallback handleServerResponse);
    static engine::Routine GetPostRoutine(std::string payload, ResponseCallback handleServerResponse) {
        return PostRoutine(std::move(payload), std::move(handleServerResponse));
    }
    // One GET; the callback gets the response text on success and the error text otherwise.
    static engine::Routine GetRoutine(std::string uri, ResponseCallback response);

    static std::string GetFormattedBacklogPostData(const engine::Guid& userId, const std::string& arrayText);
    static std::string GetFormattedPermalogPostData(const engine::Guid& userId, const std::string& arrayText);

    // Posts one user's backlog. Only one post per user is in flight at a time: a second routine for the same
    // user waits for the first and then posts only what is left.
    static engine::Routine PostBacklogRoutine(engine::Guid userId,
                                              FinishedCallback postFinishedCallback = {});
    static engine::Routine PostPermalogRoutine(engine::Guid userId,
                                               FinishedCallback postFinishedCallback = {});
    static engine::Routine PostUpdatedBacklogsRoutine();
    static engine::Routine PostAllBacklogsRoutine(ResultCallback callback = {});
    static engine::Routine PostAllPermalogsRoutine();

    // True while a backlog post of this user is in flight.
    static bool IsPostingUser(const engine::Guid& userId);
    // Forgets the queue and flags (tests).
    static void Reset();
};

}  // namespace telemetry
