/*
 * Exercises the recorder's log through the places a line can end up: the text file, the on-screen
 * panel and the engine's own log. The fixture tests switch flags on the shared settings, send
 * lines through the static EventRecorderLog, then read the outcome back from disk, from the
 * panel's rows or from a log capture. The wall clock is pinned for each of them, so file names and
 * timestamps can be compared as exact text. Flags are set before the call that depends on them.
 */
#include "telemetry/runtime/EventRecorderLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "engine/core/SceneManager.h"
#include "engine/os/DeploymentSettings.h"
#include "engine/os/WallClock.h"
#include "telemetry/runtime/EventRecorderId.h"
#include "telemetry/ui/EventManagerObject.h"
#include "telemetry/ui/EventRecorderInfoDisplayUI.h"
#include "telemetry/ui/EventRecorderLogPanel.h"
#include "tests/telemetry/runtime/TelemetryFixture.h"

namespace telemetry {
namespace {

namespace fs = std::filesystem;

class LogTest : public testing::TelemetryFixture {
protected:
    void SetUp() override {
        TelemetryFixture::SetUp();
        // Month, day, hour, minute and second are single digits and the milliseconds have two, so
        // the expected texts also show which parts are padded with zeros.
        engine::os::WallClock::SetFixed(engine::os::UtcInstant({2026, 3, 4, 5, 6, 7, 89}));
    }
    void TearDown() override {
        TelemetryFixture::TearDown();
        // The fixed time is static state that outlives the fixture; left in place, later tests in
        // the same process would run on a frozen clock.
        engine::os::WallClock::UseSystemClock();
    }
    // The manager with its on-screen log, made the way the start scene makes it.
    EventRecorderLogPanel* StartWithPanel() {
        settings->showRuntimeLog = true;
        CreateEventManagerObject({});
        return EventRecorderLogPanel::Instance();
    }
};

TEST(LogRowTest, TypesAreColouredAndPreviewsCutAtSixtyCharacters) {
    EXPECT_EQ(EventRecorderLogMsg::TypeText(LogType::Error), "<color=#FF3838>[Error]</color>");
    EXPECT_EQ(EventRecorderLogMsg::TypeText(LogType::Warning), "<color=#FFD300>[Warning]</color>");
    EXPECT_EQ(EventRecorderLogMsg::TypeText(LogType::Log), "<color=#33A851>[Log]</color>");

    // The boundary is inclusive: 60 characters pass unchanged, while 61 become the first 60 plus
    // three dots, 63 in all.
    const std::string sixty(60, 'a');
    EXPECT_EQ(EventRecorderLogMsg::Preview(sixty), sixty);
    EXPECT_EQ(EventRecorderLogMsg::Preview(sixty + "b"), sixty + "...");
    // Characters, not bytes: a multi-byte letter is never cut in half.
    std::string accented;
    // Each round adds one two-byte UTF-8 letter, so 61 letters take 122 bytes and the cut after 60
    // letters falls at byte 120.
    for (int i = 0; i < 61; ++i) accented += "\xC3\xA9";
    EXPECT_EQ(EventRecorderLogMsg::Preview(accented), accented.substr(0, 120) + "...");
}

TEST_F(LogTest, TheFileGetsEveryLineOnlyWhenAskedFor) {
    LoadSettings();
    EventRecorderLog::Log("not written");
    EXPECT_FALSE(fs::exists(dataDir_ / "EventRecorderLogs"));

    settings->useEventRecorderLog = true;
    // With two arguments, the first text goes to the file; the expected content below has no trace
    // of the second.
    EventRecorderLog::LogWarning("file text", "screen text");
    EventRecorderLog::LogError("two\nlines");
    ASSERT_TRUE(EventRecorderLog::Initialized());
    const fs::path file = EventRecorderLog::LogFilePath();
    EXPECT_EQ(file.parent_path(), dataDir_ / "EventRecorderLogs");
    // The month in the file name has no leading zero while the day and the time do: 2026-3-04.
    EXPECT_TRUE(std::regex_match(file.filename().string(), std::regex(R"(Log_2026-3-04--05-06-07\.txt)")))
        << file;
    // The line break inside a message is kept in the file, whereas the panel shows such a message
    // on one line.
    EXPECT_EQ(ReadFile(file),
              "2026-03-04T05:06:07.089 | [WARNING] | file text\n"
              "2026-03-04T05:06:07.089 | [ERROR] | two\nlines\n");
}

TEST_F(LogTest, ThePanelShowsHeldMessagesThenTheLastHundredOldestFirst) {
    LoadSettings();
    settings->showRuntimeLog = true;
    // No panel exists yet, so the message is held in the missed list until one is created.
    EventRecorderLog::Log("before the panel");
    EXPECT_EQ(EventRecorderLog::MissedEventHackList().size(), 1u);

    EventRecorderLogPanel* panel = StartWithPanel();
    ASSERT_NE(panel, nullptr);
    // All 100 rows exist from the start, though few messages have arrived; the panel reuses a
    // fixed set.
    ASSERT_EQ(panel->rows().size(), 100u);
    EXPECT_TRUE(EventRecorderLog::MissedEventHackList().empty());

    auto lastRow = [&] { return panel->rows().back(); };
    // Reads the scene's child order instead of the panel's own list, so that the two can be
    // compared: the newest message must also be the lowest child on screen.
    auto bottomRow = [&] {
        const auto& parent = *panel->msgParent;
        return parent.GetChild(parent.childCount() - 1)->gameObject().GetComponent<EventRecorderLogMsg>();
    };
    // Rows not used yet stay hidden at the top; the first shown row is the message held before the panel.
    const engine::Transform& list = *panel->msgParent;
    const EventRecorderLogMsg* firstShown = nullptr;
    for (int i = 0; i < list.childCount() && firstShown == nullptr; ++i) {
        if (list.GetChild(i)->gameObject().activeSelf())
            firstShown = list.GetChild(i)->gameObject().GetComponent<EventRecorderLogMsg>();
    }
    ASSERT_NE(firstShown, nullptr);
    EXPECT_EQ(firstShown->Msg, "before the panel");
    // Messages 0 to 149 pass through 100 rows, so the oldest one left is 149 - 99 = 50.
    for (int i = 0; i < 150; ++i) EventRecorderLog::Log("message " + std::to_string(i));
    EXPECT_EQ(lastRow()->Msg, "message 149");
    EXPECT_EQ(bottomRow(), lastRow().get());
    EXPECT_EQ(panel->rows().front()->Msg, "message 50");

    EventRecorderLog::LogError("line one\nline two");
    EXPECT_EQ(lastRow()->Msg, "line one line two");
    EXPECT_EQ(lastRow()->msgTypeUI->text, "<color=#FF3838>[Error]</color>");
    EXPECT_EQ(lastRow()->timestampUI->text, "[2026-03-04T05:06:07.089]");
    lastRow()->OnPressed();
    EXPECT_TRUE(panel->eventInspector->activeSelf());
    EXPECT_EQ(panel->messageInspectorFullTextUI->text, "line one line two");
    panel->CloseEventInspector();
    EXPECT_FALSE(panel->eventInspector->activeSelf());
}

TEST_F(LogTest, TheKeyNeverReachesALineOrTheScreen) {
    // Secrets sit in three places here: the user part of the address, its query string and the
    // separate key setting.
    settings->targetEndpoint->endpoint = "http://user:pw@127.0.0.1:9/telemetry?key=tk-secret";
    settings->targetEndpoint->apiKey = "tk-secret";
    settings->useEventRecorderLog = true;
    // The capture starts before the manager is created, so its start-up lines are checked as well.
    engine::ScopedLogCapture log;
    StartWithPanel();
    RunFrames(2);
    // The key inside a caller's own text has to be removed too, not just where the recorder prints
    // its settings.
    EventRecorderLog::Log("a message quoting tk-secret");
    EXPECT_FALSE(log.Contains("tk-secret"));
    EXPECT_FALSE(log.Contains("user:pw"));
    EXPECT_TRUE(log.Contains("[Endpoint: http://127.0.0.1:9/telemetry]"));
    EXPECT_EQ(ReadFile(EventRecorderLog::LogFilePath()).find("tk-secret"), std::string::npos);
    for (const auto& row : EventRecorderLogPanel::Instance()->rows())
        EXPECT_EQ(row->Msg.find("tk-secret"), std::string::npos);
}

TEST_F(LogTest, TheInfoDisplayShowsTheIdAndHidesInAppStoreBuilds) {
    LoadSettings();
    settings->eventIdMode = EventIdMode::Device;
    auto* display = engine::GameObject::Create("Info")->AddComponent<EventRecorderInfoDisplayUI>([](auto& d) {
        d.currentIdUI = engine::GameObject::Create("Id")->AddComponent<engine::Text>();
        d.infoDisplayUI = engine::GameObject::Create("Version")->AddComponent<engine::Text>();
    });
    RunFrames(1);
    EXPECT_EQ(display->currentIdUI->text, "[Device] " + EventRecorderId::GetCurrentId().ToString());
    EXPECT_EQ(display->infoDisplayUI->text, "v0.1.0");
    engine::PointerEventData press;
    display->OnPointerDown(press);
    // Four frames of 0.5 s hold the press for 2 s, which is long enough for the settings text to
    // replace the version.
    SetFrameStep(0.5);
    RunFrames(4);
    EXPECT_TRUE(display->infoShown());
    // Searching backwards from position 0 can match at the start alone, so this is a "begins with"
    // check.
    EXPECT_EQ(display->infoDisplayUI->text.rfind("Event Recorder Settings: \n- [", 0), 0u);
    display->OnPointerUp(press);
    display->OnPointerClick(press);
    EXPECT_FALSE(display->infoShown());

    // Set before the component is added; its object must be inactive straight away, without a
    // frame having run.
    settings->buildUseCase = BuildUseCase::AppStore;
    auto* hidden = engine::GameObject::Create("Hidden")->AddComponent<EventRecorderInfoDisplayUI>();
    EXPECT_FALSE(hidden->gameObject().activeSelf());
}

}  // namespace
}  // namespace telemetry
