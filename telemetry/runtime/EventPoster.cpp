#include "telemetry/runtime/EventPoster.h"

#include <memory>
#include <sstream>

#include "engine/core/Time.h"
#include "engine/net/HttpRequest.h"
#include "telemetry/runtime/EventPosterState.h"
#include "telemetry/runtime/EventRecorderLog.h"
#include "telemetry/runtime/EventRecorderSettings.h"
#include "telemetry/runtime/EventRecorderStorage.h"

namespace telemetry {

namespace {

// Result handed from a child routine to its parent through a shared_ptr, so it outlives whichever
// frame ends first. The defaults read as a failure until the child writes something else.
struct Outcome {
    bool done = false;
    bool success = false;
    std::string error;
};

// Holds a user's posting slot for as long as the routine frame that owns it lives, however it ends.
class UserPostSlot {
public:
    // The set does not count holders: with two slots for one user, the first to end would free
    // both. The caller must therefore see IsPostingUser return false before making one. Copying is
    // deleted for the same reason.
    explicit UserPostSlot(const engine::Guid& userId) : userId_(userId) {
        PosterShared().posting.insert(userId);
    }
    ~UserPostSlot() { PosterShared().posting.erase(userId_); }
    UserPostSlot(const UserPostSlot&) = delete;
    UserPostSlot& operator=(const UserPostSlot&) = delete;

private:
    engine::Guid userId_;
};

// Stream formatting drops trailing zeros, so 30.0 gives "30" and 2.5 gives "2.5", where
// std::to_string would give "30.000000".
std::string SecondsText(double seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}

// Waits for the request, frame by frame, and ends it after the time-out.
engine::Routine Finish(std::shared_ptr<engine::net::HttpRequest> request, float timeoutSeconds,
                       std::shared_ptr<Outcome> outcome) {
    // Unscaled time keeps the time-out running at its normal rate when game time is slowed or
    // paused.
    const double started = engine::Time::unscaledTimeAsDouble();
    bool timedOut = false;
    while (!request->isDone()) {
        // An answer that came in during this frame is taken now rather than next frame: the sooner a
        // delivered backlog is emptied, the smaller the chance that a crash sends it twice.
        engine::net::PumpAll();
        if (request->isDone()) break;
        // Tested only after the pump above, so an answer that arrives in the last frame still
        // counts. With a time-out of 30, an elapsed time of exactly 30.0 already aborts.
        if (engine::Time::unscaledTimeAsDouble() - started >= timeoutSeconds) {
            request->Abort();
            timedOut = true;
            break;
        }
        co_await engine::WaitNextFrame{};
    }
    const long code = request->responseCode();
    // A completed transfer is not enough: the status must also lie in 200 to 299, so 204 succeeds
    // and 304 fails. A request aborted here fails whatever its result says.
    outcome->success =
        !timedOut && request->result() == engine::net::HttpResult::Success && code >= 200 && code < 300;
    if (!outcome->success) {
        // The most specific cause wins: first our own time-out, then the request's error text, and
        // last the bare status, such as "HTTP status 404".
        outcome->error = timedOut              ? "no answer within " + SecondsText(timeoutSeconds) + " s"
                         : request->hasError() ? request->error()
                                               : "HTTP status " + std::to_string(code);
    }
    outcome->done = true;
}

// Turns PostRoutine's callback into a value the caller can read after co_await. PostRoutine calls
// back before it ends, also when posting is off, so the outcome is filled by the time this routine
// resumes its parent.
engine::Routine PostAndWait(std::string payload, std::shared_ptr<Outcome> outcome) {
    // Children are made before the co_await: temporaries inside a co_await expression are not safe with
    // every compiler's coroutines.
    engine::Routine post =
        EventPoster::PostRoutine(std::move(payload), [outcome](bool success, const std::string& error) {
            outcome->success = success;
            outcome->error = error;
        });
    co_await std::move(post);
}

}  // namespace

engine::Routine EventPoster::PostRoutine(std::string payload, ResponseCallback handleServerResponse) {
    const auto settings = EventRecorderSettingsSO::Peek();
    if (!settings || !settings->PostingConfigured()) {
        if (handleServerResponse) handleServerResponse(false, kPostingOffMessage);
        co_return;
    }
    std::string key = IdempotencyKey(payload);
    auto request = engine::net::HttpRequest::Post(settings->targetEndpoint->endpoint, std::move(payload),
                                                  {{"x-api-key", settings->targetEndpoint->apiKey},
                                                   {"Content-Type", "application/json"},
                                                   {"Idempotency-Key", std::move(key)}});
    auto outcome = std::make_shared<Outcome>();
    engine::Routine finish = Finish(request, settings->postTimeoutSeconds, outcome);
    co_await std::move(finish);
    if (handleServerResponse) handleServerResponse(outcome->success, outcome->error);
}

engine::Routine EventPoster::GetRoutine(std::string uri, ResponseCallback response) {
    const auto settings = EventRecorderSettingsSO::Peek();
    auto request = engine::net::HttpRequest::Get(std::move(uri));
    auto outcome = std::make_shared<Outcome>();
    // A GET does not need the posting settings; without loaded settings it waits up to 30 seconds.
    engine::Routine finish = Finish(request, settings ? settings->postTimeoutSeconds : 30.0f, outcome);
    co_await std::move(finish);
    if (response) response(outcome->success, outcome->success ? request->text() : outcome->error);
}

engine::Routine EventPoster::PostBacklogRoutine(engine::Guid userId, FinishedCallback postFinishedCallback) {
    // The start-up run and the processing loop may reach the same user: the later one waits, so the same
    // events are never in two posts at once.
    while (IsPostingUser(userId)) co_await engine::WaitNextFrame{};
    const UserPostSlot slot(userId);

    EventRecorderStorage::BacklogSnapshot snapshot;
    if (!EventRecorderStorage::TryGetPostingSnapshot(userId, snapshot)) {
        PosterShared().awaiting.erase(userId);
        co_return;
    }
    auto outcome = std::make_shared<Outcome>();
    engine::Routine post = PostAndWait(GetFormattedBacklogPostData(userId, snapshot.arrayText), outcome);
    co_await std::move(post);
    const std::string id = userId.ToString();
    if (outcome->success) {
        EventRecorderLog::Log(id + " | Backlog Post Successful");
        // Events written while the post was in flight stay in the file, and the user stays queued for them.
        EventRecorderStorage::ClearPostedBacklog(userId, snapshot.fileText);
        EventRecorderStorage::EndPosting(userId);
        if (!EventRecorderStorage::HasBacklogEvents(userId)) PosterShared().awaiting.erase(userId);
    } else {
        EventRecorderLog::Log(id + " | Backlog Post Failed. Server Error - " + outcome->error);
    }
    if (postFinishedCallback) postFinishedCallback(outcome->success);
}

// Unlike a backlog, the permanent log is not cleared after success, so each run posts whatever it
// then holds. It takes no posting slot and leaves the queue alone.
engine::Routine EventPoster::PostPermalogRoutine(engine::Guid userId, FinishedCallback postFinishedCallback) {
    std::string arrayText;
    if (!EventRecorderStorage::TryGetPermalogString(userId, arrayText)) co_return;
    auto outcome = std::make_shared<Outcome>();
    engine::Routine post = PostAndWait(GetFormattedPermalogPostData(userId, arrayText), outcome);
    co_await std::move(post);
    const std::string id = userId.ToString();
    EventRecorderLog::Log(outcome->success
                              ? id + " | Permalog Post Successful"
                              : id + " | Permalog Post Failed. Server Error - " + outcome->error);
    if (postFinishedCallback) postFinishedCallback(outcome->success);
}

engine::Routine EventPoster::PostUpdatedBacklogsRoutine() {
    EventRecorderLog::Log("Trying to post updated backlogs...");
    // A copy is needed because PostBacklogRoutine erases from the live set and other code may
    // queue users while this loop is suspended. Users added meanwhile wait for the next run.
    const std::set<engine::Guid> users = PosterShared().awaiting;
    for (const engine::Guid& userId : users) {
        engine::Routine post = PostBacklogRoutine(userId);
        co_await std::move(post);
    }
}

engine::Routine EventPoster::PostAllBacklogsRoutine(ResultCallback callback) {
    PosterShared().postingAll = true;
    // The destructor lowers the flag on the early co_return, at the normal end and when the frame
    // is destroyed while suspended.
    struct ClearFlag {
        ~ClearFlag() { PosterShared().postingAll = false; }
    } clearFlag;
    const double started = engine::Time::unscaledTimeAsDouble();
    // Shared because the callbacks live in the child routines' frames; each copy of the lambda
    // adds to the same pair.
    auto counts = std::make_shared<std::pair<int, int>>(0, 0);  // successes, failures

    EventRecorderLog::Log("------------ Looking for non-posted backlog data...");
    const auto settings = EventRecorderSettingsSO::Peek();
    if (!settings || !settings->PostingConfigured()) {
        if (callback) callback(false, kPostingOffMessage);
        co_return;
    }
    const std::vector<engine::Guid> users = EventRecorderStorage::GetAllSavedUserIds();
    if (users.empty()) EventRecorderLog::Log("------------ No backlogs to check!");
    for (const engine::Guid& userId : users) {
        engine::Routine post = PostBacklogRoutine(
            userId, [counts](bool success) { ++(success ? counts->first : counts->second); });
        co_await std::move(post);
        // The pause follows each user, including the last and those with nothing to send, so the
        // reported duration contains it.
        co_await engine::WaitRealSeconds{settings->backlogPostDelay};
    }
    const int successes = counts->first;
    const int failures = counts->second;
    EventRecorderLog::Log("------------ Finished attempting to post backlogs after [" +
                          SecondsText(engine::Time::unscaledTimeAsDouble() - started) + "] seconds with [" +
                          std::to_string(successes) + "] successes and [" + std::to_string(failures) +
                          "] failures.");
    if (callback) {
        // No failures means success, even if no user had anything to post. With three users, of
        // whom one succeeds, one fails and one has no backlog, the message says "[1]/[2]".
        if (failures == 0) {
            callback(true, "Data objects uploaded successfully.");
        } else {
            callback(false,
                     "Failed to upload [" + std::to_string(failures) + "]/[" +
                         std::to_string(successes + failures) +
                         "] data objects. Ensure you have a stable internet connection with appropriate "
                         "permissions.");
        }
    }
}

// There is no early exit when posting is off: each post then fails at once with kPostingOffMessage
// and is counted as a failure.
engine::Routine EventPoster::PostAllPermalogsRoutine() {
    const double started = engine::Time::unscaledTimeAsDouble();
    auto counts = std::make_shared<std::pair<int, int>>(0, 0);
    EventRecorderLog::Log("------------ Looking for permalog data...");
    const auto settings = EventRecorderSettingsSO::Peek();
    const std::vector<engine::Guid> users = EventRecorderStorage::GetAllSavedUserIds();
    if (users.empty()) {
        EventRecorderLog::Log("------------ No permalogs to post!");
        // Makes the routine take at least one frame even when there are no users.
        co_await engine::WaitNextFrame{};
    }
    for (const engine::Guid& userId : users) {
        engine::Routine post = PostPermalogRoutine(
            userId, [counts](bool success) { ++(success ? counts->first : counts->second); });
        co_await std::move(post);
        // Settings may be null here, in which case the pause between users is one second.
        co_await engine::WaitRealSeconds{settings ? settings->backlogPostDelay : 1.0f};
    }
    EventRecorderLog::Log("------------ Finished attempting to post permalogs after [" +
                          SecondsText(engine::Time::unscaledTimeAsDouble() - started) + "] seconds with [" +
                          std::to_string(counts->first) + "] successes and [" +
                          std::to_string(counts->second) + "] failures.");
}

}  // namespace telemetry
