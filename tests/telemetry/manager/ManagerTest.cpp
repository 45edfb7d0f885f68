/*
 * Drives the event manager through scene loads, pauses and a quit, stepping frames by hand, and
 * judges it by its log lines and by the state of the event storage. The manager comes into being
 * when the "Start" scene loads, so a test changes the settings before that load. A log capture
 * opened before the load sees the start-up lines, and one opened later sees only what follows.
 */
#include "telemetry/runtime/GameEventManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/os/DeploymentSettings.h"
#include "puzzle/recording/EventRecorder.h"
#include "puzzle/recording/EventRecorderExample.h"
#include "puzzle/recording/SectionData.h"
#include "telemetry/runtime/EventPoster.h"
#include "telemetry/runtime/EventRecorderId.h"
#include "telemetry/runtime/EventRecorderStorage.h"
#include "telemetry/ui/EventManagerObject.h"
#include "tests/telemetry/runtime/TelemetryFixture.h"

namespace telemetry {
namespace {

namespace fs = std::filesystem;

// Registers a "Start" scene that creates the manager object on each load and an "Other" scene that
// creates nothing, so tests can show both survival and repeated creation.
class ManagerTest : public testing::TelemetryFixture {
protected:
    void SetUp() override {
        TelemetryFixture::SetUp();
        // Port 1 refuses at once: posting is on, and every post fails quickly.
        settings->targetEndpoint->endpoint = "http://127.0.0.1:1/telemetry";
        // A distinctive key, so that a test can search the whole log for it.
        settings->targetEndpoint->apiKey = "tk-secret";
        engine::SceneManager::RegisterScene("Start", 0, [] { CreateEventManagerObject({}); });
        engine::SceneManager::RegisterScene("Other", 1, [] {});
    }
    static std::shared_ptr<EventRecorderExample::ExampleGameEvent> Example(int value) {
        auto data = std::make_shared<EventRecorderExample::ExampleGameEvent>();
        data->exampleInt = value;
        return data;
    }
    // Counts the lines that hold the fragment: each comparison adds 0 or 1, so a line that holds
    // it twice still counts once.
    static std::size_t Occurrences(const engine::ScopedLogCapture& log, const std::string& fragment) {
        std::size_t count = 0;
        for (const auto& line : log.Lines()) count += line.text.find(fragment) != std::string::npos;
        return count;
    }
};

// "Start" loads three times in all, and each load runs CreateEventManagerObject again. The first
// instance must stay the current one, and the start lines must appear once over the whole run.
TEST_F(ManagerTest, OneManagerSurvivesSceneChangesAndStartsItsRoutinesOnce) {
    engine::ScopedLogCapture log;
    Runtime().LoadSceneNow("Start");
    GameEventManager* first = GameEventManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->initialized());
    RunFrames(3);
    for (const char* scene : {"Other", "Start", "Start"}) {
        engine::SceneManager::LoadScene(scene);
        RunFrames(3);
        EXPECT_EQ(GameEventManager::Instance(), first) << scene;
    }
    EXPECT_EQ(Occurrences(log, "------------ Starting Application: [wumpets] [v0.1.0]"), 1u);
    EXPECT_EQ(Occurrences(log, "------------ Starting EventProcess Routine"), 1u);
    EXPECT_EQ(Occurrences(log, "------------ Starting BacklogPost Routine"), 1u);
    EXPECT_TRUE(GameEventManager::EventProcessRoutine().IsRunning());
    // Resume only logs for routines that were started before.
    Runtime().NotifyApplicationPause(false);
    EXPECT_EQ(Occurrences(log, "------------ EventProcess Routine already running"), 1u);
    EXPECT_FALSE(log.Contains("tk-secret"));
}

// Counted from the recording, the checks fall at 1.1, 51.1 and 57.1 seconds. The event must be on
// disk at the first, still unposted at the second, and one posting round must have begun by the
// third.
TEST_F(ManagerTest, BufferedEventsReachTheBacklogWithinASecondAndPostOnlyAfterTheInterval) {
    SetFrameStep(0.1);
    Runtime().LoadSceneNow("Start");
    const engine::Guid user = EventRecorderId::GetCurrentId();
    RunSeconds(5.0);
    // Opened after five seconds of running, so posting messages from the start-up phase are not
    // counted.
    engine::ScopedLogCapture log;
    GameEventManager::RecordEvent(user, Example(1));
    RunSeconds(1.1);
    EXPECT_FALSE(EventRecorderStorage::BuffersReady());
    EXPECT_TRUE(EventRecorderStorage::HasBacklogEvents(user));
    RunSeconds(50.0);
    EXPECT_FALSE(log.Contains("Trying to post updated backlogs..."));
    RunSeconds(6.0);
    EXPECT_EQ(Occurrences(log, "Trying to post updated backlogs..."), 1u);
}

// The two calls through the game's EventRecorder leave the buffers empty, while a direct
// RecordEvent fills them.
TEST_F(ManagerTest, PauseWritesBuffersAtOnceAndTheGamesEntryDropsEvents) {
    Runtime().LoadSceneNow("Start");
    const engine::Guid user = EventRecorderId::GetCurrentId();
    EventRecorder::Record_TileSelected({1, 2}, false);
    EventRecorder::Record_CertificateEmailed(false);
    EXPECT_FALSE(EventRecorderStorage::BuffersReady());

    GameEventManager::RecordEvent(user, Example(1));
    // Without a filled buffer here, the empty one after the pause would prove nothing.
    ASSERT_TRUE(EventRecorderStorage::BuffersReady());
    // No frame runs between this call and the checks, so the write has to happen inside the
    // notification itself.
    Runtime().NotifyApplicationPause(true);
    EXPECT_FALSE(EventRecorderStorage::BuffersReady());
    EXPECT_TRUE(EventRecorderStorage::HasBacklogEvents(user));
}

TEST_F(ManagerTest, WithoutAGameIdEventsAreDiscardedWithOneErrorEach) {
    settings->eventId.clear();
    Runtime().LoadSceneNow("Start");
    engine::ScopedLogCapture log;
    // Each of the three events has a new user id, and each must log its own error: the message is
    // not limited to the first discard.
    for (int i = 0; i < 3; ++i) GameEventManager::RecordEvent(engine::Guid::NewGuid(), Example(i));
    EXPECT_EQ(Occurrences(log, "Game ID is invalid or not set. Event discarded."), 3u);
    EXPECT_FALSE(EventRecorderStorage::BuffersReady());
}

TEST_F(ManagerTest, AForcedRunDuringTheStartUpRunIsRefused) {
    settings->backlogPostDelay = 5.0f;
    // Gives the start-up run a user directory to work on; together with the long delay this keeps
    // the run going while the forced one is tried.
    WriteFile(fs::path(EventRecorderStorage::GetUserDirPath(engine::Guid::NewGuid())) / "x", "");
    Runtime().LoadSceneNow("Start");
    RunFrames(2);
    ASSERT_TRUE(EventPoster::CurrentlyPostingAllBacklogs());
    std::optional<std::pair<bool, std::string>> result;
    GameEventManager::Instance()->ForcePostBacklogs(
        [&](bool success, const std::string& message) { result.emplace(success, message); });
    // No frame has run since the call, so the refusal must reach the callback before
    // ForcePostBacklogs returns. An empty optional would mean it was not called.
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->first);
    EXPECT_EQ(result->second, "An automatic system is already posting data to the backend...");
}

TEST_F(ManagerTest, QuitAbortsRunningSectionsAndSectionsTimeThemselves) {
    SetFrameStep(0.25);
    Runtime().LoadSceneNow("Start");
    EventRecorder::RecordSectionStart("level");
    RunFrames(8);
    // Eight frames of 0.25 s make 2.0 s.
    EXPECT_FLOAT_EQ(SectionData::Find("level")->timeTaken, 2.0f);
    Runtime().NotifyApplicationQuit();
    EXPECT_FALSE(EventRecorder::IsSectionRunning("level"));
}

TEST_F(ManagerTest, WithoutEndpointPostingIsOffWithOneLine) {
    settings->targetEndpoint->endpoint.clear();
    engine::ScopedLogCapture log;
    Runtime().LoadSceneNow("Start");
    RunFrames(3);
    EXPECT_EQ(Occurrences(log, EventPoster::kPostingOffMessage), 1u);
    // Shown by the game's default log, but not as a warning: running offline is not a fault.
    for (const auto& line : log.Lines()) {
        if (line.text.find(EventPoster::kPostingOffMessage) != std::string::npos) {
            EXPECT_EQ(line.level, engine::LogLevel::Info);
        }
    }
}

TEST_F(ManagerTest, AnEndpointTheKeyMayNotTravelToTurnsPostingOffWithOneLine) {
    engine::os::DeploymentSettings deployment;
    deployment.telemetryEndpoint = "http://collect.example.org/events";
    deployment.telemetryApiKey = "tk-secret";
    settings->ApplyDeployment(deployment);
    engine::ScopedLogCapture log;
    Runtime().LoadSceneNow("Start");
    RunFrames(3);
    // The specific reason takes the place of the general message, which must therefore not appear
    // as well.
    EXPECT_EQ(Occurrences(log, "Posting is off: the telemetry endpoint is not https"), 1u);
    EXPECT_EQ(Occurrences(log, EventPoster::kPostingOffMessage), 0u);
    EXPECT_EQ(Occurrences(log, "tk-secret"), 0u);
}

}  // namespace
}  // namespace telemetry
