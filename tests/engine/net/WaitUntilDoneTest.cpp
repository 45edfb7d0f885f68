/*
 * Checks that a coroutine on a component can co_await an HttpRequest and read its answer
 * afterwards. Caller::Fetch starts the request and waits, the fixture's frames carry it on, and
 * the answer and resumed fields show the test how far it came.
 */
#include "engine/net/WaitUntilDone.h"

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "tests/engine/net/LocalHttpServer.h"

namespace engine::net {
namespace {

using namespace std::chrono_literals;

class Caller : public Component {
public:
    std::string answer;
    bool resumed = false;

    // The url is taken by value, so the coroutine keeps its own copy and does not depend on the
    // caller's temporary string.
    Routine Fetch(std::string url) {
        auto request = HttpRequest::Get(std::move(url));
        co_await WaitUntilDone(request);
        answer = request->text();
        resumed = true;
    }
};

class WaitUntilDoneTest : public engine::testing::HeadlessFixture {
protected:
    WaitUntilDoneTest() {
        server.routes().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello there", "text/plain");
        });
        server.Start();
    }

    testing::LocalHttpServer server;
};

TEST_F(WaitUntilDoneTest, ARoutineResumesOnceItsRequestIsDone) {
    auto* caller = GameObject::Create("Caller")->AddComponent<Caller>();
    caller->StartCoroutine(caller->Fetch(server.Url("/hello")));
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!caller->resumed && std::chrono::steady_clock::now() < deadline) {
        // Running frames is all the test does to move the request and the routine along.
        RunFrames(1);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(caller->resumed);
    EXPECT_EQ(caller->answer, "hello there");
}

TEST_F(WaitUntilDoneTest, ADoneRequestDoesNotWait) {
    auto* caller = GameObject::Create("Caller")->AddComponent<Caller>();
    caller->StartCoroutine(caller->Fetch("file:///refused"));
    // No frame has run yet. The file: address is refused at once, so the request is already done
    // and Fetch runs to its end inside StartCoroutine.
    EXPECT_TRUE(caller->resumed);
}

}  // namespace
}  // namespace engine::net
