/*
 * Tests the dev server from outside: a test starts it with chosen options, sends it HTTP over the
 * loopback port it reports, and compares the statuses, the printed lines and the record file. The
 * fixture gives each test a folder of its own, and Post opens a new client for each request, so
 * requests are linked only by what the server itself keeps, such as the count of failures still to
 * come. The record is read once the answers are in, and its lines are expected in the order the
 * requests were sent. The last two tests run the binary itself, for its exit codes and its
 * lifetime.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/DevServer.h"
#include "tests/common/ToolRun.h"

namespace {

namespace fs = std::filesystem;

// The raw string spans several lines, so its line breaks belong to the body. The record test
// compares it byte for byte and still expects one line per request, which works only if the record
// escapes them.
const std::string kBody =
    R"({"user_id": "0f8fad5b-d9cb-469f-a165-70867728950e","payload_items": [{"gameId": "g",
  "gameVersion": "1", "eventType": "PlayButton", "timestamp": "2026-01-02T03:04:05.678", "isDebug": false,
  "eventData": {}}]})";

class DevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test processes running side by side apart, and the test name does
        // the same for tests within one process.
        dir_ = fs::temp_directory_path() /
               ("wumpets-devserver-" + std::to_string(::getpid()) + "-" + test->name());
        // A killed run never reaches TearDown, and process ids come round again, so an old record
        // could otherwise be counted with this one's lines.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        record_ = (dir_ / "record.jsonl").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Answers the HTTP status, or -1 when no response came back at all (refused, closed early or
    // timed out), so a lost connection cannot pass for a status.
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
    // "tk2" begins with the real key and "t" is the beginning of it, so a comparison over only the
    // shorter length would let one of them in. The charset row needs the media type to be told
    // apart from its parameters.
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
    // Only an answer is required here, whatever its status: the request is sent for the line it
    // leaves in the record.
    ASSERT_TRUE(client.Get("/telemetry?x=1"));

    const auto lines = testtools::RecordLines(record_);
    // Fatal, because the lines are indexed below.
    ASSERT_EQ(lines.size(), 3u);
    const auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["method"], "POST");
    EXPECT_EQ(first["path"], "/telemetry");
    EXPECT_EQ(first["body"], kBody);
    EXPECT_EQ(first["headers"]["content-type"], "application/json");
    EXPECT_EQ(first["headers"]["x-api-key"], "[redacted]");
    // Searches the raw line and not one field, so the key may not turn up anywhere in it.
    EXPECT_EQ(lines[0].find("tk-secret"), std::string::npos);
    const auto second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(second["path"], "/nowhere");
    // Sent as "X-Other": the record writes header names in lower case.
    EXPECT_EQ(second["headers"]["x-other"], "1");
    const auto third = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(third["method"], "GET");
    // The request was for "/telemetry?x=1"; the recorded path leaves the query out.
    EXPECT_EQ(third["path"], "/telemetry");
}

TEST_F(DevServerTest, FailNextAnswers503ThenRecovers) {
    // The budget of 2 runs 503 (1 left), 401 (still 1), 503 (0 left), then 200. The second 200
    // shows that the count stays at zero.
    testtools::DevServer server({"--telemetry-key", "tk", "--fail-next", "2"});
    ASSERT_TRUE(server.ok());
    EXPECT_EQ(Post(server, kBody, {{"x-api-key", "tk"}}), 503);
    // A request refused at the door never reaches the endpoint, so it spends no failure.
    EXPECT_EQ(Post(server, kBody, {}), 401);
    EXPECT_EQ(Post(server, kBody, {{"x-api-key", "tk"}}), 503);
    EXPECT_EQ(Post(server, kBody, {{"x-api-key", "tk"}}), 200);
    EXPECT_EQ(Post(server, kBody, {{"x-api-key", "tk"}}), 200);
}

TEST_F(DevServerTest, DelayOutlastsAShortClientTimeoutAndEndsOnStop) {
    testtools::DevServer server({"--telemetry-key", "tk", "--delay-ms", "20000"});
    ASSERT_TRUE(server.ok());
    httplib::Client client("127.0.0.1", server.port());
    // Seconds and microseconds: 200 ms, a hundredth of the server's 20 s delay, so the client
    // gives up while its request is still being served.
    client.set_read_timeout(0, 200 * 1000);
    const auto result = client.Post("/telemetry", {{"x-api-key", "tk"}}, kBody, "application/json");
    EXPECT_FALSE(result);
    // Stopping does not sit out the delay of the request still being served.
    EXPECT_EQ(server.Stop(), 0);
}

// Files that are not small regular files are refused with a line, and the server still listens at once.
TEST_F(DevServerTest, AccountsRecordAndAcceptedFilesThatAreNotRegularFilesAreRefusedNotWaitedOn) {
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so a server that simply opened it would hang before listening.
    const std::string fifo = (dir_ / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Each path fails a careless reader differently: the FIFO blocks, /dev/zero never ends, and a
    // directory opens but cannot be read.
    for (const std::string& accounts : {fifo, std::string("/dev/zero"), dir_.string()}) {
        SCOPED_TRACE(accounts);
        testtools::DevServer server({"--accounts", accounts, "--record", fifo, "--accepted", fifo});
        ASSERT_TRUE(server.ok());
        // No telemetry key was given, so 401 is the expected answer; getting it shows that
        // requests are being served.
        EXPECT_EQ(Post(server, kBody, {}), 401);
    }
}

// Refusals come before any work: an unauthenticated body is neither read into a parse nor kept, a body
// nested a million deep is refused without recursion, and unknown paths keep no body (a password sent to
// a wrong base URL stays out of the record).
TEST_F(DevServerTest, RefusedRequestsCostNothingAndLeaveNoBodyInTheRecord) {
    // The server answers before it reads the body and closes: the rest of the client's write meets a
    // closed socket.
    std::signal(SIGPIPE, SIG_IGN);
    testtools::DevServer server({"--telemetry-key", "tk", "--platform-key", "pk", "--record", record_});
    ASSERT_TRUE(server.ok());
    // 6 MB of balanced brackets is well-formed JSON, so a syntax error cannot be what refuses it.
    // A parser that calls itself for each level would run out of stack long before the middle.
    const std::string deep = std::string(3'000'000, '[') + std::string(3'000'000, ']');
    const std::string login = R"({"email":"ana@example.com","password":"hunter2"})";
    // Refused before its 6 MB are read: a client still writing them may see the connection close first.
    const int unauthenticated = Post(server, deep, {}, "application/json", "/platform/zentrians/login");
    EXPECT_TRUE(unauthenticated == 401 || unauthenticated == -1) << unauthenticated;
    EXPECT_EQ(Post(server, deep, {{"x-api-key", "pk"}}, "application/json", "/platform/zentrians/login"),
              400);
    EXPECT_EQ(Post(server, deep, {{"x-api-key", "tk"}}), 400);
    // Without the "/platform" prefix the path belongs to no endpoint, so even the right key gets
    // 404.
    EXPECT_EQ(Post(server, login, {{"x-api-key", "pk"}}, "application/json", "/zentrians/login"), 404);
    EXPECT_EQ(Post(server, login, {{"x-api-key", "pk"}}, "text/plain", "/platform/zentrians/login"), 415);
    const auto lines = testtools::RecordLines(record_);
    std::vector<int> refused;
    for (const std::string& line : lines) {
        // Far below the 6 MB bodies, so no part of one can have slipped into another field.
        EXPECT_LT(line.size(), 2000u);
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
        const nlohmann::json request = nlohmann::json::parse(line);
        EXPECT_EQ(request["body"], "") << line;
        refused.push_back(request["refused"].get<int>());
    }
    // One code per request in sending order. The leading 401 must be there even if the client saw
    // only a closed connection.
    EXPECT_EQ(refused, (std::vector<int>{401, 400, 400, 404, 415}));
    // The server is still whole and answers.
    EXPECT_EQ(Post(server, kBody, {{"x-api-key", "tk"}}), 200);
}

// Clients that open a connection and send nothing hold a worker only for the read time-out, and never all
// of them: a real request still gets its answer at once.
TEST_F(DevServerTest, SlowClientsDoNotHoldUpARealRequest) {
    testtools::DevServer server({"--telemetry-key", "tk"});
    ASSERT_TRUE(server.ok());
    std::vector<std::thread> slow;
    // Each of the 20 clients sends a request line and one header but not the blank line that ends
    // the head, so the server is left waiting for more. They keep their sockets open for 2 s.
    for (int i = 0; i < 20; ++i) {
        slow.emplace_back([port = server.port()] {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                const char partial[] = "POST /telemetry HTTP/1.1\r\nHost: x\r\n";
                (void)::write(fd, partial, sizeof partial - 1);
                std::this_thread::sleep_for(std::chrono::seconds(2));
            }
            ::close(fd);
        });
    }
    // Gives the slow clients time to connect first; otherwise the real request could be served
    // before any of them holds a worker.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    httplib::Client client("127.0.0.1", server.port());
    // One second, counted from about 0.2 s, runs out before the slow clients let go at about 2 s,
    // so an answer that had to wait for them would come too late.
    client.set_read_timeout(1, 0);
    const auto answer = client.Post("/telemetry", {{"x-api-key", "tk"}}, kBody, "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    for (auto& thread : slow) thread.join();
}

TEST_F(DevServerTest, BadCommandLineAndBusyPortFail) {
    // A bad option exits with 2 and a port that cannot be had with 1, so a calling script can tell
    // them apart.
    const auto bad = testtools::RunTool(WUMPETS_DEVSERVER_BINARY, {"--port", "http"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--port wants a whole number"), std::string::npos) << bad.err;
    EXPECT_TRUE(bad.lines.empty());

    // Stays alive to the end of the test and so holds its port while the second server tries to
    // take it.
    testtools::DevServer first({});
    ASSERT_TRUE(first.ok());
    const auto busy = testtools::RunTool(WUMPETS_DEVSERVER_BINARY, {"--port", std::to_string(first.port())});
    EXPECT_EQ(busy.exitCode, 1);
    EXPECT_NE(busy.err.find("cannot listen on 127.0.0.1:"), std::string::npos) << busy.err;
}

// What a shell does that starts the server in the background and returns once it listens.
TEST_F(DevServerTest, OutlivesTheScriptThatStartedItUnlessToldToExitWithIt) {
    // With sh -c the words after the script become $0, $1 and so on: binary, option, output file,
    // pid file. $1 is left unquoted so that an empty option vanishes instead of reaching the
    // server as an empty argument. The shell ends once the output file has content, which leaves
    // the server without its parent.
    const char* const script =
        "\"$0\" --port 0 $1 >\"$2\" 2>/dev/null </dev/null & echo $! >\"$3\"; "
        "while ! [ -s \"$2\" ]; do sleep 0.05; done";
    for (const bool exitWithParent : {false, true}) {
        SCOPED_TRACE(exitWithParent ? "--exit-with-parent" : "plain");
        // Both passes share dir_, so each needs its own files: output left by the first would end
        // the script's wait loop at once and give the wrong port.
        const fs::path out = dir_ / (exitWithParent ? "out-exit" : "out-plain");
        const fs::path pidFile = dir_ / (exitWithParent ? "pid-exit" : "pid-plain");
        const auto started = testtools::RunTool(
            "/bin/sh", {"-c", script, WUMPETS_DEVSERVER_BINARY, exitWithParent ? "--exit-with-parent" : "",
                        out.string(), pidFile.string()});
        ASSERT_EQ(started.exitCode, 0) << started.err;
        const std::string line = testtools::ReadAll(out);
        const std::string prefix = "listening on 127.0.0.1:";
        ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
        const int port = std::atoi(line.c_str() + prefix.size());
        const pid_t pid = std::atoi(testtools::ReadAll(pidFile).c_str());
        // kill with pid 0 would signal the test's own process group, so an unreadable pid file
        // must stop the test here.
        ASSERT_GT(pid, 0);

        // Any response counts, a 404 included; only a failed exchange means the server is gone.
        auto answers = [port] {
            httplib::Client client("127.0.0.1", port);
            client.set_connection_timeout(1);
            return static_cast<bool>(client.Get("/"));
        };
        bool up = answers();
        // Leaving takes a moment, so the server gets 100 tries 20 ms apart, at least 2 s, to stop
        // answering. The plain pass skips the loop and relies on the first look.
        for (int i = 0; i < 100 && up && exitWithParent; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            up = answers();
        }
        EXPECT_EQ(up, !exitWithParent);
        // The shell that started it is gone, so nothing else would end this server.
        if (up) ::kill(pid, SIGTERM);
    }
}

}  // namespace
