/*
 * Holds the poster's queue and flags and builds the request bodies, without any coroutine code.
 * Storage and routines reach the same PosterState through PosterShared(), which creates it on
 * first use.
 */
#include "telemetry/runtime/EventPoster.h"
#include "telemetry/runtime/EventPosterState.h"

namespace telemetry {

PosterState& PosterShared() {
    static PosterState state;
    return state;
}

void EventPoster::QueueBacklogForPost(const engine::Guid& userId) {
    PosterShared().awaiting.insert(userId);
}

bool EventPoster::WaitingForPost() {
    return !PosterShared().awaiting.empty();
}

// This is the live set, not a copy: erasing a user invalidates an iterator to it, so copy the set
// before iterating across a co_await.
const std::set<engine::Guid>& EventPoster::BacklogsAwaitingPost() {
    return PosterShared().awaiting;
}

bool EventPoster::CurrentlyPostingAllBacklogs() {
    return PosterShared().postingAll;
}

bool EventPoster::IsPostingUser(const engine::Guid& userId) {
    return PosterShared().posting.count(userId) != 0;
}

void EventPoster::Reset() {
    PosterShared() = {};
}

// arrayText goes in unescaped and must already be a JSON array; "[]" gives "payload_items": [].
std::string EventPoster::GetFormattedBacklogPostData(const engine::Guid& userId,
                                                     const std::string& arrayText) {
    return "{\"user_id\": \"" + userId.ToString() + "\",\"payload_items\": " + arrayText + "}";
}

std::string EventPoster::GetFormattedPermalogPostData(const engine::Guid& userId,
                                                      const std::string& arrayText) {
    // The marker is the JSON string "True", not a boolean.
    return "{\"user_id\": \"" + userId.ToString() +
           "\",\"isPermalog\": \"True\",\"payload_items\": " + arrayText + "}";
}

}  // namespace telemetry
