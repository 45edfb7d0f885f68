#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/common/DevServer.h"
#include "tests/common/ToolRun.h"

namespace {

namespace fs = std::filesystem;

const std::string kBody =
    R"({"user_id": "0f8fad5b-d9cb-469f-a165-70867728950e","payload_items": [{"gameId": "g",
  "gameVersion": "1", "eventType": "PlayButton", "timestamp": "2026-01-02T03:04:05.678", "isDebug": false,
  "eventData": {}}]})";

class DevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("wumpets-devserver-" + std::to_string(::getpid()) + "-" + test->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        record_ = (dir_ / "record.jsonl").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    static int Post(const testtools::DevServer& server, const std::string& body, httplib::Headers headers,
                    const char* type = "application/json", const std::string& path = "/telemetry") {
        httplib::Client client("127.0.0.1", server.port());
        const auto result = client.Post(path.c_str(), headers, body, type);
        return result ? result->status : -1;
    }

    fs::path dir_;
    std::string record_;
};

TEST_F(DevServerTest, TelemetryChecksKeyTypeAndBody) {
    testtools::DevServer server({"--telemetry-key", "tk", "--record", record_});
    ASSERT_TRUE(server.ok());
    EXPECT_EQ(server.firstLine(), "listening on 127.0.0.1:" + std::to_string(server.port()));

    struct Case {
        const char* what;
        httplib::Headers headers;
        const char* type;
        std::string body;
        int status;
    };
    const Case cases[] = {
        {"the backlog form", {{"x-api-key", "tk"}}, "application/json", kBody, 200},
        {"with a charset", {{"x-api-key", "tk"}}, "application/json; charset=utf-8", kBody, 200},
        {"no key", {}, "application/json", kBody, 401},
        {"a wrong key", {{"x-api-key", "tk2"}}, "application/json", kBody, 401},
        {"a prefix of the key", {{"x-api-key", "t"}}, "application/json", kBody, 401},
        {"text, not JSON", {{"x-api-key", "tk"}}, "text/plain", kBody, 415},
        {"not the backlog form", {{"x-api-key", "tk"}}, "application/json", R"({"payload_items": []})", 400},
    };
    for (const Case& c : cases) EXPECT_EQ(Post(server, c.body, c.headers, c.type), c.status) << c.what;

    // Without a key of its own the endpoint takes none, not even an empty one.
    testtools::DevServer keyless({});
    ASSERT_TRUE(keyless.ok());
    EXPECT_EQ(Post(keyless, kBody, {{"x-api-key", ""}}), 401);
}

TEST_F(DevServerTest, EveryRequestIsRecordedWithoutItsKey) {
    testtools::DevServer server({"--telemetry-key", "tk-secret", "--record", record_});
    ASSERT_TRUE(server.ok());
    EXPECT_EQ(Post(server, kBody, {{"x-api-key", "tk-secret"}}), 200);
    EXPECT_EQ(Post(server, "{}", {{"X-Other", "1"}}, "application/json", "/nowhere"), 404);
    httplib::Client client("127.0.0.1", server.port());
    ASSERT_TRUE(client.Get("/telemetry?x=1"));

    const auto lines = testtools::RecordLines(record_);
    ASSERT_EQ(lines.size(), 3u);
    const auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["method"], "POST");
    EXPECT_EQ(first["path"], "/telemetry");
    EXPECT_EQ(first["body"], kBody);
    EXPECT_EQ(first["headers"]["content-type"], "application/json");
    EXPECT_EQ(first["headers"]["x-api-key"], "[redacted]");
    EXPECT_EQ(lines[0].find("tk-secret"), std::string::npos);
    const auto second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(second["path"], "/nowhere");
    EXPECT_EQ(second["headers"]["x-other"], "1");
    const auto third = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(third["method"], "GET");
    EXPECT_EQ(third["path"], "/telemetry");
}

TEST_F(DevServerTest, FailNextAnswers503ThenRecovers) {
    testtools::DevServer server({"--telemetry-key", "tk", "--fail-next", "2"});
    ASSERT_TRUE(server.ok());
    EXPECT_EQ(Post(server, kBody, {{"x-api-key", "tk"}}), 503);
    // A failure is spent even by a request that would have been refused.
    EXPECT_EQ(Post(server, kBody, {}), 503);
    EXPECT_EQ(Post(server, kBody, {{"x-api-key", "tk"}}), 200);
    EXPECT_EQ(Post(server, kBody, {{"x-api-key", "tk"}}), 200);
}

TEST_F(DevServerTest, DelayOutlastsAShortClientTimeoutAndEndsOnStop) {
    testtools::DevServer server({"--telemetry-key", "tk", "--delay-ms", "20000"});
    ASSERT_TRUE(server.ok());
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(0, 200 * 1000);
    const auto result = client.Post("/telemetry", {{"x-api-key", "tk"}}, kBody, "application/json");
    EXPECT_FALSE(result);
    // Stopping does not sit out the delay of the request still being served.
    EXPECT_EQ(server.Stop(), 0);
}

// Files that are not small regular files are refused with a line, and the server still listens at once.
TEST_F(DevServerTest, AccountsAndRecordFilesThatAreNotRegularFilesAreRefusedNotWaitedOn) {
    const std::string fifo = (dir_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& accounts : {fifo, std::string("/dev/zero"), dir_.string()}) {
        SCOPED_TRACE(accounts);
        testtools::DevServer server({"--accounts", accounts, "--record", fifo});
        ASSERT_TRUE(server.ok());
        EXPECT_EQ(Post(server, kBody, {}), 401);
    }
}

TEST_F(DevServerTest, BadCommandLineAndBusyPortFail) {
    const auto bad = testtools::RunTool(WUMPETS_DEVSERVER_BINARY, {"--port", "http"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--port wants a whole number"), std::string::npos) << bad.err;
    EXPECT_TRUE(bad.lines.empty());

    testtools::DevServer first({});
    ASSERT_TRUE(first.ok());
    const auto busy = testtools::RunTool(WUMPETS_DEVSERVER_BINARY, {"--port", std::to_string(first.port())});
    EXPECT_EQ(busy.exitCode, 1);
    EXPECT_NE(busy.err.find("cannot listen on 127.0.0.1:"), std::string::npos) << busy.err;
}

}  // namespace
