/*
 * Exercises the request gateway from its helpers up to whole calls against a local server. ApiCall
 * queues a request and returns its hash at once; the frames that follow send one call at a time,
 * and the outcome reaches the listeners of onApiCallFinished with that hash. With the cache on, a
 * failed call marked as cached is kept in a file, from which it is taken and sent again later. The
 * gateway's settings are static and are set before the call they are meant for. Server handlers
 * run on threads of their own and share a guarded request list with the test.
 */
#include "platform/gateway/AWSWrapper.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SingleInstance.h"
#include "platform/gateway/APIErrorMessages.h"
#include "platform/gateway/RequestCache.h"
#include "tests/engine/net/LocalHttpServer.h"
#include "tests/engine/storage/TempDirectory.h"
#include "tests/platform/PlatformFixture.h"

namespace Corvane::Zentrio {
namespace {

using engine::net::testing::LocalHttpServer;
using engine::testing::ReadFile;
using engine::testing::WriteFile;

// The version digits are shorter runs: in "HTTP/1.1 200 OK" the two ones are passed over and 200
// is taken. Of a longer run the first three count, so 2000 reads as 200; without three digits in a
// row the result is -1.
TEST(StatusCodeTest, ReadsTheFirstRunOfThreeDigits) {
    const struct {
        const char* line;
        int code;
    } cases[] = {{"HTTP/1.1 200 OK", 200}, {"HTTP/1.1 404 Not Found", 404}, {"HTTP/2 500", 500},
                 {"HTTP/1.0 2000", 200},   {"no digits here", -1},          {"", -1}};
    for (const auto& c : cases) EXPECT_EQ(StatusCodeFromStatusLine(c.line), c.code) << c.line;

    AWSResponseModel response;
    EXPECT_EQ(response.GetStatusCode(), -1) << "no headers";
    response.apiHeader.emplace();
    EXPECT_EQ(response.GetStatusCode(), -1) << "headers without a status line";
    response.apiHeader->Set(AWSResponseModel::kStatusLineHeader, "HTTP/1.1 503 Busy");
    EXPECT_EQ(response.GetStatusCode(), 503);
}

// Doubling from 1 gives 2, 4 and 8 after three failures. From 8 it goes to 16, 32 and 64 and stays
// there for the other seven of the ten; a success at 8 returns to 1.
TEST(RetryTimeTest, DoublesOnFailureUpToTheCapAndResetsOnSuccess) {
    float wait = AWSWrapper::minRetryTime;
    for (int i = 0; i < 3; ++i) wait = AWSWrapper::NextRetryTime(wait, false);
    EXPECT_EQ(wait, 8.0f);
    EXPECT_EQ(AWSWrapper::NextRetryTime(wait, true), 1.0f);
    for (int i = 0; i < 10; ++i) wait = AWSWrapper::NextRetryTime(wait, false);
    EXPECT_EQ(wait, 64.0f);
}

TEST(APIErrorMessagesTest, EveryCodeHasItsMessageAndOthersAreUnknown) {
    APIErrorMessages::UnInit();
    EXPECT_EQ(APIErrorMessages::GetErrorMessage(10500), "Unknown Error Code") << "before Init";
    APIErrorMessages::Init();
    APIErrorMessages::Init();
    // Each code answers its own message: a code written twice in the table would answer another one.
    for (const APIErrorMessages::Entry& entry : APIErrorMessages::Known())
        EXPECT_EQ(APIErrorMessages::GetErrorMessage(entry.code), entry.message) << entry.code;
    // A few as the platform words them (misspelling included), so an emptied table cannot pass.
    EXPECT_EQ(APIErrorMessages::GetErrorMessage(10500), "Log in Successful");
    EXPECT_EQ(APIErrorMessages::GetErrorMessage(10804), "Invalid access token");
    EXPECT_EQ(APIErrorMessages::GetErrorMessage(10903), "Ivalid access token");
    for (int code : {10505, 10706, 10808, 10905, 12200, 12300, 12345, 0})
        EXPECT_EQ(APIErrorMessages::GetErrorMessage(code), "Unknown Error Code") << code;
    APIErrorMessages::UnInit();
    EXPECT_EQ(APIErrorMessages::GetErrorMessage(10900), "Unknown Error Code");
}

// Pairs stay in insertion order, not sorted. After reading, keys and values are matched by
// position up to the shorter column: three keys and two values leave two pairs, and z is dropped.
TEST(SerializableDictionayTest, CopiesInOrderAndReadsBackTheShorterColumn) {
    HeaderDictionary copy(std::vector<std::pair<std::string, std::string>>{{"b", "2"}, {"a", "1"}});
    EXPECT_EQ(copy.keys, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(copy.vals, (std::vector<std::string>{"2", "1"}));
    HeaderDictionary read;
    read.keys = {"x", "y", "z"};
    read.vals = {"1", "2"};
    read.OnAfterDeserialize();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(*read.Find("y"), "2");
    EXPECT_FALSE(read.Contains("z"));
}

class RequestCacheTest : public ::testing::Test {
protected:
    engine::testing::TempDirectory dir;
    std::string path = (dir.path() / "request-cache.json").string();

    // One record as it stands in the file, without its line end; callers add the newline, and
    // blank lines, themselves.
    static std::string Line(const std::string& url) {
        AWSRequestModel model(url, "", nullptr, "{\"n\": 1}", "POST", true, "");
        return model.ToJsonLine();
    }
};

TEST_F(RequestCacheTest, TakingSkipsBlankLinesAndKeepsTheRestInOrder) {
    const std::string a = Line("/a"), b = Line("/b");
    WriteFile(path, "\n" + a + "\n\n" + b + "\n");
    auto first = RequestCache::TakeNext(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->apiUrl, "/a");
    // A taken line is overwritten with newlines of the same length, so the lines after it keep
    // their place in the file and the blank rest is skipped next time.
    EXPECT_EQ(ReadFile(path), "\n" + std::string(a.size(), '\n') + "\n\n" + b + "\n");
    auto second = RequestCache::TakeNext(path);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->apiUrl, "/b");
    EXPECT_FALSE(RequestCache::TakeNext(path));
    // Once nothing is left to take, the blanks are cut off too and the file ends empty.
    EXPECT_EQ(ReadFile(path), "");
}

// A long drain reads each line once; calls that fail again go to the end and come round in order, and the
// file is empty once everything has been taken.
TEST_F(RequestCacheTest, ADrainTakesEveryLineInOrderWithCallsAddedMeanwhileAtTheEnd) {
    std::string lines;
    for (int i = 0; i < 300; ++i) lines += Line("/" + std::to_string(i)) + "\n";
    WriteFile(path, lines);
    std::vector<std::string> taken;
    while (auto next = RequestCache::TakeNext(path)) {
        taken.push_back(next->apiUrl);
        // Calls 100, 200 and 300 are put back, that is /99, /199 and /299, which makes 303 in all.
        // The 303rd is no multiple of 100, so the loop ends.
        if (taken.size() % 100 == 0) {
            ASSERT_TRUE(RequestCache::Append(path, *next));
        }
    }
    ASSERT_EQ(taken.size(), 303u);
    for (int i = 0; i < 300; ++i) EXPECT_EQ(taken[static_cast<std::size_t>(i)], "/" + std::to_string(i));
    EXPECT_EQ(taken[300], "/99");
    EXPECT_EQ(taken[302], "/299");
    EXPECT_EQ(ReadFile(path), "");
    // A file written anew (shorter than where the drain stood) is read from its start.
    WriteFile(path, Line("/fresh") + "\n");
    auto fresh = RequestCache::TakeNext(path);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->apiUrl, "/fresh");
}

TEST_F(RequestCacheTest, ACacheThatIsNotARegularFileIsMovedAsideNotRead) {
    engine::ScopedLogCapture log;
    // An ordinary read of a fifo that has no writer would block the game, so such an entry must be
    // recognised and not read.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(RequestCache::TakeNext(path));
    EXPECT_TRUE(std::filesystem::exists(path + ".unusable"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    AWSRequestModel after("/after", "", nullptr, "{}", "POST", true, "");
    ASSERT_TRUE(RequestCache::Append(path, after));
    auto next = RequestCache::TakeNext(path);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->apiUrl, "/after");
}

TEST_F(RequestCacheTest, ABrokenLineIsDroppedAndTheNextOneTaken) {
    engine::ScopedLogCapture log;
    // The first line is no JSON; the second is valid JSON but an array instead of a record. Each
    // costs one warning and does not stop the search.
    WriteFile(path, "{not json\n[1,2]\n" + Line("/ok") + "\n");
    auto next = RequestCache::TakeNext(path);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->apiUrl, "/ok");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

TEST_F(RequestCacheTest, RecordsSurviveTheFileWithTheirHeadersButNeverCredentialsOrTheKey) {
    HeaderDictionary headers;
    headers.Set("x-api-key", "secret-key");
    headers.Set("X-Trace", "say \"hi\"");
    AWSRequestModel model("/zentrians/event", "?p=1", &headers, "{\"game\": \"g\"}", "POST", true, "");
    model.shadowHash = "abcdefghij";
    ASSERT_TRUE(RequestCache::Append(path, model));
    // The key is left out on writing and has to be added again when the call is sent, as the
    // replay test at the end shows.
    EXPECT_EQ(ReadFile(path).find("secret-key"), std::string::npos);

    for (const char* payload : {"{\"email\": \"a\",\"password\": \"pw\"}", "{\"accessToken\": \"t\"}",
                                "{\"refreshToken\": \"r\"}"}) {
        AWSRequestModel secret("/x", "", nullptr, payload, "POST", true, "");
        // The whole record is refused, not just the field: after the one good record, the last
        // TakeNext below finds nothing of these three.
        EXPECT_FALSE(RequestCache::Append(path, secret)) << payload;
    }

    auto back = RequestCache::TakeNext(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->apiUrl, "/zentrians/event");
    EXPECT_EQ(back->apiParameters, "?p=1");
    EXPECT_EQ(back->apiPayload, "{\"game\": \"g\"}");
    EXPECT_EQ(back->shadowHash, "abcdefghij");
    EXPECT_TRUE(back->isCached);
    ASSERT_TRUE(back->apiHeader.Find("X-Trace"));
    EXPECT_EQ(*back->apiHeader.Find("X-Trace"), "say \"hi\"");
    EXPECT_FALSE(back->apiHeader.Contains("x-api-key"));
    EXPECT_FALSE(RequestCache::TakeNext(path));
}

// What one request to the test server looked like.
struct Seen {
    std::string path, body, contentType, apiKey;
    std::size_t contentTypeLines = 0;
    std::chrono::steady_clock::time_point start, end;
};

// The tests talk to a real server on a local port. The results are filled by the listener as
// frames run, the requests by the server's threads, which is why only the latter are guarded by
// the mutex.
class GatewayTest : public testing::PlatformFixture {
protected:
    GatewayTest() {
        // Takes any POST path, and the path chooses the behaviour: /slow waits 150 ms, /stall 600
        // ms, /broken answers 500, and everything but /broken answers code 10500.
        server.routes().Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            Seen seen;
            seen.start = std::chrono::steady_clock::now();
            seen.path = req.path;
            // Counted without regard to case, so a doubled header shows up even when spelled
            // "content-type".
            seen.contentTypeLines = req.get_header_value_count("Content-Type");
            seen.body = req.body;
            for (const auto& [name, value] : req.headers) {
                if (name == "Content-Type") seen.contentType = value;
                if (name == "x-api-key") seen.apiKey = value;
            }
            if (req.path == "/slow") std::this_thread::sleep_for(std::chrono::milliseconds(150));
            if (req.path == "/stall") std::this_thread::sleep_for(std::chrono::milliseconds(600));
            if (req.path == "/broken") {
                res.status = 500;
                res.set_content("{\"code\":1}", "application/json");
            } else {
                res.set_content("{\"code\":10500,\"path\":\"" + req.path + "\"}", "application/json");
            }
            seen.end = std::chrono::steady_clock::now();
            // Locked only after the sleeps, so Requests stays quick while a handler stalls; a
            // request is therefore listed when it has been handled, not when it arrives.
            std::lock_guard lock(mutex);
            requests.push_back(seen);
        });
        server.Start();
        AWSWrapper::rootUrl = "http://127.0.0.1:" + std::to_string(server.port());
        AWSWrapper::apiKey = "k-123";
        subscription = AWSWrapper::onApiCallFinished().AddListener(
            [this](const AWSResponseModel& response) { results.push_back(response); });
    }
    ~GatewayTest() override {
        // A handler still serving an abandoned call writes into the members: it ends before they go.
        server.Stop();
        AWSWrapper::onApiCallFinished().RemoveListener(subscription);
    }

    static AWSRequestModel Call(const std::string& path, std::string payload = "{}") {
        return AWSRequestModel(path, "", nullptr, std::move(payload), "POST", false, "");
    }
    std::vector<Seen> Requests() {
        std::lock_guard lock(mutex);
        return requests;
    }

    LocalHttpServer server;
    std::mutex mutex;
    std::vector<Seen> requests;
    std::vector<AWSResponseModel> results;
    std::size_t subscription = 0;
};

TEST_F(GatewayTest, CallsGoOneAtATimeInQueueOrderWithTheirOwnHashes) {
    const std::string first = AWSWrapper::ApiCall(Call("/slow"));
    const std::string second = AWSWrapper::ApiCall(Call("/fast"));
    EXPECT_NE(first, second);
    for (const std::string& hash : {first, second}) {
        EXPECT_EQ(hash.size(), 10u);
        EXPECT_EQ(hash.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"),
                  std::string::npos);
    }
    ASSERT_TRUE(RunUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results[0].apiHash, first);
    EXPECT_EQ(results[1].apiHash, second);
    const auto seen = Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].path, "/slow");
    EXPECT_GE(seen[1].start, seen[0].end) << "the second call left before the first was answered";
}

// A slow network must not make the player wait behind ads: the call they asked for overtakes the queued
// background calls, the one being sent gives way at once, and background calls give up sooner.
TEST_F(GatewayTest, ACallThePlayerAskedForGoesBeforeBackgroundCalls) {
    using Kind = AWSWrapper::CallKind;
    // Far longer than the 600 ms stall, so the first call can end as timed out only by being given
    // up for the player's call.
    AWSWrapper::backgroundTimeOut = 5.0f;
    const std::string stalled = AWSWrapper::ApiCall(Call("/stall"), Kind::Background);
    const std::string queued = AWSWrapper::ApiCall(Call("/queued"), Kind::Background);
    // Frames for the first call to get under way; otherwise the player's call would merely
    // overtake it in the queue.
    RunFrames(2);
    const std::string asked = AWSWrapper::ApiCall(Call("/fast"));
    ASSERT_TRUE(RunUntil([&] { return results.size() == 3; }));
    EXPECT_EQ(results[0].apiHash, stalled);
    EXPECT_TRUE(results[0].isTimeout);
    EXPECT_EQ(results[1].apiHash, asked);
    EXPECT_EQ(results[1].GetStatusCode(), 200);
    EXPECT_EQ(results[2].apiHash, queued);

    results.clear();
    // The stall of 600 ms lies between the two limits: above 0.2 s for background calls, below 5 s
    // for others. A timeout here proves that the background limit was used.
    AWSWrapper::backgroundTimeOut = 0.2f;
    AWSWrapper::timeOut = 5.0f;
    AWSWrapper::ApiCall(Call("/stall"), Kind::Background);
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
    EXPECT_TRUE(results[0].isTimeout);
}

TEST_F(GatewayTest, AddsTheStandardHeadersAndSendsAnEmptyPayloadAsAnEmptyObject) {
    HeaderDictionary headers;
    headers.Set("content-type", "application/json");
    AWSWrapper::ApiCall(AWSRequestModel("/h", "", &headers, "", "POST", false, ""));
    ASSERT_TRUE(RunUntil([&] { return results.size() == 1; }));
    const auto seen = Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].body, "{}");
    EXPECT_EQ(seen[0].contentType, "application/json");
    EXPECT_EQ(seen[0].contentTypeLines, 1u)
        << "the caller's own \"content-type\" must not make a second line";
    EXPECT_EQ(seen[0].apiKey, "k-123");
    EXPECT_FALSE(results[0].isTimeout);
    EXPECT_EQ(results[0].GetStatusCode(), 200);
    EXPECT_EQ(results[0].apiResponse, "{\"code\":10500,\"path\":\"/h\"}");
}

TEST_F(GatewayTest, AnHttpErrorIsDeliveredWithItsStatusAndBody) {
    AWSWrapper::ApiCall(Call("/broken"));
    ASSERT_TRUE(RunUntil([&] { return results.size() == 1; }));
    // A timeout stands for a call that got no answer; a 500 is an answer, so its status and body
    // come through.
    EXPECT_FALSE(results[0].isTimeout);
    EXPECT_EQ(results[0].GetStatusCode(), 500);
    EXPECT_EQ(results[0].apiResponse, "{\"code\":1}");
}

TEST_F(GatewayTest, UnreachableAndOfflineCallsArriveOnceAsFailedAndNeverFromInsideTheCall) {
    // First a port nobody listens on, then an empty root; both end as a timeout with status -1 and
    // an empty body.
    for (const std::string& root :
         {"http://127.0.0.1:" + std::to_string(engine::net::testing::UnusedLocalPort()), std::string()}) {
        results.clear();
        AWSWrapper::rootUrl = root;
        AWSWrapper::ApiCall(Call("/x"));
        // Nothing may arrive inside ApiCall, because the caller has not yet got the hash by which
        // it knows its result.
        EXPECT_TRUE(results.empty()) << root;
        ASSERT_TRUE(RunUntil([&] { return !results.empty(); })) << root;
        RunFrames(5);
        ASSERT_EQ(results.size(), 1u) << root;
        EXPECT_TRUE(results[0].isTimeout);
        EXPECT_EQ(results[0].GetStatusCode(), -1);
        EXPECT_EQ(results[0].apiResponse, "");
    }
}

TEST_F(GatewayTest, GivesUpAfterTheTimeOutOnTheGameClock) {
    AWSWrapper::timeOut = 0.2f;
    AWSWrapper::ApiCall(Call("/stall"));
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
    EXPECT_TRUE(results[0].isTimeout);
    EXPECT_EQ(results[0].GetStatusCode(), -1);
    // The late answer of the abandoned transfer is ignored.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // By now the 600 ms handler has answered; these frames would deliver it if the abandoned call
    // were still listened to.
    RunFrames(3);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(GatewayTest, ASceneChangeDropsTheCallInFlightAndTheNextCallMakesANewGateway) {
    engine::SceneManager::RegisterScene("Empty", 0, [] {});
    AWSWrapper::ApiCall(Call("/slow"));
    AWSWrapper::ApiCall(Call("/queued"));
    engine::SceneManager::LoadScene("Empty");
    RunFrames(2);
    // The gateway goes with its scene, taking both the call in flight and the queue along.
    EXPECT_FALSE(engine::SingleInstance<AWSWrapper>());
    // Outlasts the 150 ms of /slow, so a late answer had its chance to arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    RunFrames(3);
    EXPECT_TRUE(results.empty());

    AWSWrapper::ApiCall(Call("/after"));
    ASSERT_TRUE(RunUntil([&] { return results.size() == 1; }));
    EXPECT_NE(results[0].apiResponse.find("/after"), std::string::npos);
}

TEST_F(GatewayTest, WithTheCacheOnAFailedCachedCallIsReplayedLaterWithItsKeyAndDeliveredToNobody) {
    AWSWrapper::isCache = true;
    AWSWrapper::minRetryTime = 0.1f;
    const std::string live = AWSWrapper::rootUrl;
    AWSWrapper::rootUrl = "http://127.0.0.1:" + std::to_string(engine::net::testing::UnusedLocalPort());
    AWSWrapper::ApiCall(AWSRequestModel("/replayed", "", nullptr, "{\"n\": 1}", "POST", true, ""));
    ASSERT_TRUE(RunUntil([&] { return results.size() == 1; }));
    EXPECT_TRUE(results[0].isTimeout);
    const auto cacheFile = dataDir() / "request-cache.json";

    AWSWrapper::rootUrl = live;
    // No new ApiCall is made: the gateway itself takes the stored call once its wait has passed
    // and the address works again.
    ASSERT_TRUE(RunUntil([&] { return !Requests().empty(); }));
    // The result is not checked here: reaching the server and leaving the file are separate
    // moments, and the check on the file follows below.
    RunUntil([&] { return ReadFile(cacheFile).find("/replayed") == std::string::npos; }, 2.0);
    const auto seen = Requests();
    EXPECT_EQ(seen[0].path, "/replayed");
    EXPECT_EQ(seen[0].apiKey, "k-123");
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(ReadFile(cacheFile).find("/replayed"), std::string::npos);
    // Put back by hand, as the value is static and the retry test counts from 1.
    AWSWrapper::minRetryTime = 1.0f;
}

}  // namespace
}  // namespace Corvane::Zentrio
