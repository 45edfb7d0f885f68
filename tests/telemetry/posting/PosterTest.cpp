/*
 * Runs the poster's coroutines against a local dev server and compares what the server recorded
 * with what is left on disk. A test calls Serve to start the server and aim the settings at it,
 * Store to put events into a user's backlog file, and Run to step frames until a routine ends.
 * Bodies and Delivered then read the server's record file. The recurring rule is that a backlog is
 * emptied only by a successful post, and that a user whose post failed stays in the queue.
 */
#include "telemetry/runtime/EventPoster.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/net/HttpRequest.h"
#include "puzzle/recording/EventRecorderExample.h"
#include "telemetry/runtime/EventRecorderStorage.h"
#include "tests/common/DevServer.h"
#include "tests/telemetry/runtime/TelemetryFixture.h"

namespace telemetry {
namespace {

using ::testing::ElementsAre;

// An empty component that gives the routines something to run on.
class Host : public engine::Component {};

class PosterTest : public testing::TelemetryFixture {
protected:
    void SetUp() override {
        TelemetryFixture::SetUp();
        host_ = engine::GameObject::Create("Host")->AddComponent<Host>();
        record_ = (dataDir_ / "record.jsonl").string();
        settings->backlogPostDelay = 0.01f;
        settings->postTimeoutSeconds = 5.0f;
        LoadSettings();
    }
    // Starts the dev server and points the settings at it.
    testtools::DevServer& Serve(std::vector<std::string> args = {}) {
        // The record path is the same for every server a test starts, so Bodies and Delivered also
        // see requests made to an earlier one unless the file is removed.
        args.insert(args.end(), {"--telemetry-key", "tk", "--record", record_});
        // Replacing the value destroys a server from an earlier case before the new one starts.
        // The endpoint is set afterwards because its address comes from the new server.
        server_.emplace(std::move(args));
        settings->targetEndpoint->endpoint = server_->Url("/telemetry");
        settings->targetEndpoint->apiKey = "tk";
        return *server_;
    }

    // Stores events with these example values for the user and writes them to its backlog.
    void Store(const engine::Guid& user, std::initializer_list<int> values) {
        for (int value : values) {
            auto data = std::make_shared<EventRecorderExample::ExampleGameEvent>();
            data->exampleInt = value;
            GameEventManager::RecordEvent(user, data);
        }
        // Posting works from the backlog files, so the buffers are flushed here instead of waiting
        // for a processing loop.
        EventRecorderStorage::WriteBuffersToDisk();
    }

    // A failed ASSERT leaves only this helper, so the calling test goes on with its next line even
    // if the routine never ended.
    void Run(engine::Routine routine) {
        const engine::RoutineHandle handle = host_->StartCoroutine(std::move(routine));
        ASSERT_TRUE(RunUntil([&] { return !handle.IsRunning(); }));
    }

    // The bodies the endpoint received, in order.
    std::vector<nlohmann::json> Bodies() const {
        // Each recorded line is a JSON object whose "body" is a string that holds JSON itself,
        // hence the two parses.
        std::vector<nlohmann::json> bodies;
        for (const auto& line : testtools::RecordLines(record_))
            bodies.push_back(nlohmann::json::parse(nlohmann::json::parse(line)["body"].get<std::string>()));
        return bodies;
    }
    // The example values that arrived, in order.
    std::vector<int> Delivered() const {
        std::vector<int> values;
        for (const auto& body : Bodies())
            for (const auto& item : body["payload_items"]) values.push_back(item["eventData"]["exampleInt"]);
        return values;
    }

    const engine::Guid userA = *engine::Guid::Parse("00000000-0000-4000-8000-00000000000a");
    const engine::Guid userB = *engine::Guid::Parse("00000000-0000-4000-8000-00000000000b");
    const engine::Guid userC = *engine::Guid::Parse("00000000-0000-4000-8000-00000000000c");
    Host* host_ = nullptr;
    std::string record_;
    std::optional<testtools::DevServer> server_;
};

TEST_F(PosterTest, ABacklogOfTwoEventsIsOneBodyThenTheFileIsEmpty) {
    Serve();
    Store(userA, {1, 2});
    std::string array;
    // Read before the post, because a successful post empties the file and the expected body is
    // built from this text.
    ASSERT_TRUE(EventRecorderStorage::TryGetBacklogString(userA, array));
    std::optional<bool> finished;
    Run(EventPoster::PostBacklogRoutine(userA, [&](bool success) { finished = success; }));
    EXPECT_EQ(finished, true);

    const auto lines = testtools::RecordLines(record_);
    ASSERT_EQ(lines.size(), 1u);
    const auto request = nlohmann::json::parse(lines[0]);
    // Compared as text, not as parsed JSON: the stored array must be spliced in unchanged, spacing
    // included.
    EXPECT_EQ(request["body"],
              "{\"user_id\": \"" + userA.ToString() + "\",\"payload_items\": " + array + "}");
    EXPECT_EQ(request["headers"]["content-type"], "application/json");
    // The server masks the key in its record, so this shows that the header was sent but not its
    // value.
    EXPECT_EQ(request["headers"]["x-api-key"], "[redacted]");
    EXPECT_THAT(Delivered(), ElementsAre(1, 2));
    EXPECT_EQ(ReadFile(EventRecorderStorage::GetBacklogFilePath(userA)), "");
    EXPECT_FALSE(EventPoster::WaitingForPost());
}

// A kill after the endpoint took a post but before its answer emptied the backlog: the next start posts the
// same body under the same key, the endpoint keeps it once, and events written meanwhile go in the next post.
TEST_F(PosterTest, APostWhoseAnswerWasLostIsSentAgainAsItWasAndKeptOnce) {
    const std::string accepted = (dataDir_ / "accepted.jsonl").string();
    testtools::DevServer& server = Serve({"--accepted", accepted});
    Store(userA, {1, 2});
    // Taking the snapshot and posting it by hand, without clearing anything afterwards, leaves the
    // files as a run killed in mid-post would.
    EventRecorderStorage::BacklogSnapshot inFlight;
    ASSERT_TRUE(EventRecorderStorage::TryGetPostingSnapshot(userA, inFlight));
    const std::string body = EventPoster::GetFormattedBacklogPostData(userA, inFlight.arrayText);
    const std::string key = EventPoster::IdempotencyKey(body);
    // The key depends on the body alone: the same text gives the same 32 characters, and one added
    // space gives others. That is what lets a repeated post be recognised after a restart.
    ASSERT_EQ(key.size(), 32u);
    EXPECT_EQ(EventPoster::IdempotencyKey(body), key);
    EXPECT_NE(EventPoster::IdempotencyKey(body + " "), key);
    auto taken = engine::net::HttpRequest::Post(
        server.Url("/telemetry"), body,
        {{"x-api-key", "tk"}, {"Content-Type", "application/json"}, {"Idempotency-Key", key}});
    ASSERT_TRUE(RunUntil([&] { return taken->isDone(); }));
    ASSERT_EQ(taken->responseCode(), 200);
    // Event 3 arrives while 1 and 2 are still unconfirmed, and must not be merged into their body,
    // or the key would change.
    Store(userA, {3});

    // The first run repeats the unconfirmed body with 1 and 2, and the second sends event 3.
    Run(EventPoster::PostBacklogRoutine(userA));
    Run(EventPoster::PostBacklogRoutine(userA));
    const auto lines = testtools::RecordLines(record_);
    // The three requests are the one by hand, its repeat and the one with event 3. The accepted
    // file must still hold 1, 2 and 3 once each.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["body"], body);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["headers"]["idempotency-key"], key);
    std::vector<int> kept;
    for (const auto& line : testtools::RecordLines(accepted)) {
        const nlohmann::json post = nlohmann::json::parse(line);
        for (const auto& item : post["payload_items"]) kept.push_back(item["eventData"]["exampleInt"]);
    }
    EXPECT_THAT(kept, ElementsAre(1, 2, 3));
    EXPECT_EQ(ReadFile(EventRecorderStorage::GetBacklogFilePath(userA)), "");
    EXPECT_FALSE(std::filesystem::exists(EventRecorderStorage::GetBacklogFilePath(userA) + ".posting"));
}

TEST_F(PosterTest, ThePermanentLogIsPostedWithItsFlagAndKept) {
    Serve();
    // Set before Store, so that the event also goes into the permanent log.
    settings->storeEventsPermanently = true;
    Store(userA, {7});
    std::string array;
    ASSERT_TRUE(EventRecorderStorage::TryGetPermalogString(userA, array));
    engine::ScopedLogCapture log;
    Run(EventPoster::PostAllPermalogsRoutine());
    ASSERT_EQ(Bodies().size(), 1u);
    EXPECT_EQ(testtools::RecordLines(record_).size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(testtools::RecordLines(record_)[0])["body"],
              "{\"user_id\": \"" + userA.ToString() +
                  "\",\"isPermalog\": \"True\",\"payload_items\": " + array + "}");
    EXPECT_TRUE(log.Contains(userA.ToString() + " | Permalog Post Successful"));
    // Unlike a backlog, the permanent log can still be read after a successful post.
    EXPECT_TRUE(EventRecorderStorage::TryGetPermalogString(userA, array));
}

// One failure does not stop the run: with three users and one failing answer, the message reads
// [1]/[3] and one user stays queued. With no users the run still reports success.
TEST_F(PosterTest, AForcedRunCountsFailuresAndAttempts) {
    struct Case {
        const char* what;
        std::vector<std::string> serverArgs;
        int users;
        bool success;
        std::string message;
    };
    const Case cases[] = {
        {"all three succeed", {}, 3, true, "Data objects uploaded successfully."},
        {"one of three fails",
         {"--fail-next", "1"},
         3,
         false,
         "Failed to upload [1]/[3] data objects. Ensure you have a stable internet connection with "
         "appropriate "
         "permissions."},
        {"no users", {}, 0, true, "Data objects uploaded successfully."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one fixture, so the files and the poster's static state are cleared
        // before each. Leftover backlogs would change the user count, for example from [3] to a
        // higher number.
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        EventPoster::Reset();
        Serve(c.serverArgs);
        const engine::Guid users[] = {userA, userB, userC};
        for (int i = 0; i < c.users; ++i) Store(users[i], {i});
        engine::ScopedLogCapture log;
        std::optional<std::pair<bool, std::string>> result;
        Run(EventPoster::PostAllBacklogsRoutine(
            [&](bool success, const std::string& message) { result.emplace(success, message); }));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->first, c.success);
        EXPECT_EQ(result->second, c.message);
        EXPECT_EQ(log.Contains("------------ No backlogs to check!"), c.users == 0);
        EXPECT_FALSE(EventPoster::CurrentlyPostingAllBacklogs());
        // The failed user keeps its backlog and its place in the queue.
        EXPECT_EQ(EventPoster::BacklogsAwaitingPost().size(), c.success ? 0u : 1u);
    }
}

TEST_F(PosterTest, AnEndpointThatIsDownSlowOrFailingKeepsTheBacklog) {
    struct Case {
        const char* what;
        std::vector<std::string> serverArgs;
        bool stopServer;
        const char* error;
    };
    const Case cases[] = {
        {"down", {}, true, "Backlog Post Failed. Server Error - "},
        {"slow beyond the time-out", {"--delay-ms", "20000"}, false, "Server Error - no answer within 0.3 s"},
        {"failing", {"--fail-next", "5"}, false, "Server Error - HTTP/1.1 503"},
    };
    // Far below the 20 s delay of the slow case, so that the time-out ends the request.
    settings->postTimeoutSeconds = 0.3f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Serve(c.serverArgs);
        // Stopped only after Serve has set the endpoint, so the address is well formed but nothing
        // answers there.
        if (c.stopServer) server_->Stop();
        Store(userA, {1});
        const std::string before = ReadFile(EventRecorderStorage::GetBacklogFilePath(userA));
        engine::ScopedLogCapture log;
        std::optional<bool> finished;
        Run(EventPoster::PostBacklogRoutine(userA, [&](bool success) { finished = success; }));
        EXPECT_EQ(finished, false);
        EXPECT_TRUE(log.Contains(c.error));
        // The file must be the same text as before the attempt, with no event lost or added.
        EXPECT_EQ(ReadFile(EventRecorderStorage::GetBacklogFilePath(userA)), before);
        EXPECT_THAT(EventPoster::BacklogsAwaitingPost(), ElementsAre(userA));
        // Otherwise the next case would add its event to a backlog that still holds this one.
        EventRecorderStorage::ClearBacklog(userA);
    }
}

// The 300 ms delay holds the first post open while event 2 is written. Success may then remove
// only what was sent, so event 2 stays on disk and its user stays queued.
TEST_F(PosterTest, EventsWrittenDuringAPostWaitForTheNextOne) {
    Serve({"--delay-ms", "300"});
    Store(userA, {1});
    const engine::RoutineHandle post = host_->StartCoroutine(EventPoster::PostBacklogRoutine(userA));
    RunFrames(2);
    // Makes sure that the post is still in flight; if it had ended, the next Store would test
    // nothing.
    ASSERT_TRUE(post.IsRunning());
    Store(userA, {2});
    ASSERT_TRUE(RunUntil([&] { return !post.IsRunning(); }));
    EXPECT_THAT(Delivered(), ElementsAre(1));
    EXPECT_THAT(EventPoster::BacklogsAwaitingPost(), ElementsAre(userA));
    Run(EventPoster::PostUpdatedBacklogsRoutine());
    EXPECT_THAT(Delivered(), ElementsAre(1, 2));
    EXPECT_FALSE(EventPoster::WaitingForPost());
}

// Both runs start before any frame is stepped, and the 200 ms answers make them overlap on the
// same two users.
TEST_F(PosterTest, TwoRunsReachingOneUserNeverSendAnEventTwice) {
    Serve({"--delay-ms", "200"});
    Store(userA, {1, 2});
    Store(userB, {3});
    const engine::RoutineHandle all = host_->StartCoroutine(EventPoster::PostAllBacklogsRoutine());
    const engine::RoutineHandle queued = host_->StartCoroutine(EventPoster::PostUpdatedBacklogsRoutine());
    ASSERT_TRUE(RunUntil([&] { return !all.IsRunning() && !queued.IsRunning(); }));
    std::vector<int> delivered = Delivered();
    // The order in which the users are served is not part of the rule, so the values are sorted. A
    // repeated event would still show up as an extra element.
    std::sort(delivered.begin(), delivered.end());
    EXPECT_THAT(delivered, ElementsAre(1, 2, 3));
}

TEST_F(PosterTest, AGetAnswersTheTextOrTheError) {
    Serve();
    std::optional<std::pair<bool, std::string>> result;
    // The path is unknown to the server, so the callback gets false and an error text that names
    // the 404 status.
    Run(EventPoster::GetRoutine(server_->Url("/nowhere"), [&](bool success, const std::string& text) {
        result.emplace(success, text);
    }));
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->first);
    EXPECT_NE(result->second.find("404"), std::string::npos) << result->second;
}

TEST_F(PosterTest, WithoutEndpointOrKeyNothingIsSent) {
    Serve();
    // Cleared after Serve, which sets the key itself. The endpoint stays valid and the server is
    // up, so the missing key alone must stop the post.
    settings->targetEndpoint->apiKey.clear();
    Store(userA, {1});
    std::optional<std::pair<bool, std::string>> result;
    Run(EventPoster::PostAllBacklogsRoutine(
        [&](bool success, const std::string& message) { result.emplace(success, message); }));
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->first);
    EXPECT_EQ(result->second, EventPoster::kPostingOffMessage);
    EXPECT_TRUE(testtools::RecordLines(record_).empty());
    std::string array;
    // With posting off, the events stay in the backlog.
    EXPECT_TRUE(EventRecorderStorage::TryGetBacklogString(userA, array));
}

}  // namespace
}  // namespace telemetry
