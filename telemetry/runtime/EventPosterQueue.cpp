/*
 * Keeps one process-wide PosterState and answers every question about it, and builds a post's body
 * and key as plain text, with no network access. Storage queues a user here once that user's
 * events are on disk. No lock guards the state.
 */
#include "telemetry/runtime/EventPoster.h"

#include <cstdint>
#include "telemetry/runtime/EventPosterState.h"

namespace telemetry {

PosterState& PosterShared() {
    static PosterState state;
    return state;
}

// The queue is a set, so a user queued three times before a post is still one entry.
void EventPoster::QueueBacklogForPost(const engine::Guid& userId) {
    PosterShared().awaiting.insert(userId);
}

bool EventPoster::WaitingForPost() {
    return !PosterShared().awaiting.empty();
}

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

// arrayText goes in unescaped and must already be a complete JSON array, such as [{"a":1}].
std::string EventPoster::GetFormattedBacklogPostData(const engine::Guid& userId,
                                                     const std::string& arrayText) {
    return "{\"user_id\": \"" + userId.ToString() + "\",\"payload_items\": " + arrayText + "}";
}

std::string EventPoster::GetFormattedPermalogPostData(const engine::Guid& userId,
                                                      const std::string& arrayText) {
    return "{\"user_id\": \"" + userId.ToString() +
           "\",\"isPermalog\": \"True\",\"payload_items\": " + arrayText + "}";
}

std::string EventPoster::IdempotencyKey(std::string_view body) {
    // Two 64-bit FNV-1a sums from different starts: the same body always gives the same key, and two
    // different bodies practically never do.
    const auto fnv = [&](std::uint64_t hash) {
        // Without the cast, a byte like 0xE9 would sign-extend where char is signed and give
        // another key there.
        for (const char c : body) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        return hash;
    };
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string key;
    for (std::uint64_t part : {fnv(0xcbf29ce484222325ull), fnv(0x84222325cbf29ce4ull)}) {
        // Shifts 60 to 0 give 16 digits per sum, high digit first, leading zeros kept.
        for (int shift = 60; shift >= 0; shift -= 4) key += kDigits[(part >> shift) & 0xF];
    }
    return key;
}

}  // namespace telemetry
