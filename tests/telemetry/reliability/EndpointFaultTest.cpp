#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "puzzle/recording/EventRecorderExample.h"
#include "telemetry/runtime/EventPoster.h"
#include "telemetry/runtime/EventRecorderStorage.h"
#include "telemetry/runtime/GameEventManager.h"
#include "tests/common/DevServer.h"
#include "tests/telemetry/runtime/TelemetryFixture.h"

namespace telemetry {
namespace {

// The manager's processing loop against an endpoint that is down, too slow or failing for a while, then
// recovers: the backlogs are kept and grow, each user's failure is logged once per interval, and every
// event arrives once afterwards.
class EndpointFaultTest : public testing::TelemetryFixture {
protected:
    void SetUp() override {
        TelemetryFixture::SetUp();
        record_ = (dataDir_ / "record.jsonl").string();
        settings->postInterval = 0.4f;
        settings->processInterval = 0.1f;
        settings->backlogPostDelay = 0.01f;
        settings->postTimeoutSeconds = 0.3f;
        settings->targetEndpoint->apiKey = "tk";
    }
    void Record(const engine::Guid& user, int value) {
        auto data = std::make_shared<EventRecorderExample::ExampleGameEvent>();
        data->exampleInt = value;
        GameEventManager::RecordEvent(user, data);
    }
    std::map<int, int> Arrivals() const {
        std::map<int, int> arrived;
        for (const auto& line : testtools::RecordLines(record_)) {
            const auto body = nlohmann::json::parse(nlohmann::json::parse(line)["body"].get<std::string>());
            for (const auto& item : body["payload_items"])
                ++arrived[item["eventData"]["exampleInt"].get<int>()];
        }
        return arrived;
    }

    std::string record_;
};

TEST_F(EndpointFaultTest, BacklogsWaitOutTheFaultAndArriveOnceAfterwards) {
    struct Case {
        const char* what;
        std::vector<std::string> faultArgs;  // the server during the fault; none: no server at all
        bool serverDuringFault;
        std::size_t minFailures, maxFailures;  // per user over the 2.5 s of the fault
    };
    const Case cases[] = {
        // One post every 0.4 s, minus the frames lost to pacing; a slow post also spends its 0.3 s time-out.
        {"down", {}, false, 3, 7},
        {"slow beyond the time-out", {"--delay-ms", "5000"}, true, 1, 4},
        {"failing", {"--fail-next", "1000"}, true, 3, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A port that nothing else is using: one the system handed out a moment ago.
        int port = 0;
        {
            testtools::DevServer probe({});
            port = probe.port();
        }
        const std::vector<std::string> common = {"--port", std::to_string(port), "--telemetry-key",
                                                 "tk",     "--record",           record_};
        settings->targetEndpoint->endpoint = "http://127.0.0.1:" + std::to_string(port) + "/telemetry";
        std::optional<testtools::DevServer> server;
        if (c.serverDuringFault) {
            std::vector<std::string> args = common;
            args.insert(args.end(), c.faultArgs.begin(), c.faultArgs.end());
            server.emplace(args);
        }
        auto* manager = engine::GameObject::Create("GameEventManager")->AddComponent<GameEventManager>();
        const engine::Guid userA = engine::Guid::NewGuid();
        const engine::Guid userB = engine::Guid::NewGuid();

        engine::ScopedLogCapture log;
        int next = 0;
        const auto start = std::chrono::steady_clock::now();
        RunUntil([&] {
            Record(userA, next++);
            Record(userB, next++);
            return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(2500);
        });
        // One failure per user per interval, never one per frame or per round of the loop.
        for (const engine::Guid& user : {userA, userB}) {
            std::size_t failures = 0;
            for (const auto& line : log.Lines())
                failures += line.text.find(user.ToString() + " | Backlog Post Failed") != std::string::npos;
            std::cout << c.what << ": " << failures << " failure lines for one user over 2.5 s\n";
            EXPECT_GE(failures, c.minFailures);
            EXPECT_LE(failures, c.maxFailures);
            EXPECT_TRUE(EventRecorderStorage::HasBacklogEvents(user));
        }
        EXPECT_EQ(EventPoster::BacklogsAwaitingPost().size(), 2u);

        server.reset();
        if (!c.serverDuringFault) {
            EXPECT_TRUE(Arrivals().empty());
        }
        std::filesystem::remove(record_);
        testtools::DevServer recovered(common);
        ASSERT_TRUE(recovered.ok());
        EXPECT_TRUE(RunUntil(
            [&] { return !EventRecorderStorage::BuffersReady() && !EventPoster::WaitingForPost(); }, 30.0));
        const auto arrived = Arrivals();
        EXPECT_EQ(static_cast<int>(arrived.size()), next);
        for (const auto& [value, count] : arrived) EXPECT_EQ(count, 1) << value;

        engine::DestroyImmediate(&manager->gameObject());
        GameEventManager::ResetLibraryState();
        engine::Resources::Register<EventRecorderSettingsSO>(EventRecorderConstants::SettingsResourcePath,
                                                             settings);
        std::filesystem::remove(record_);
    }
}

}  // namespace
}  // namespace telemetry
