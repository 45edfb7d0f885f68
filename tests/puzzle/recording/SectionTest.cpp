/*
 * Exercises the life of named sections: starting, gathering time, info and events, then ending by
 * completion or abort, along with the error text for each misuse. Running sections and the
 * library's error sink are static state, so the fixture clears the sections around each test and
 * swaps in a sink that fills libraryErrors. Engine log lines are captured separately in engineLog,
 * which lets a test tell which of the two channels an error took. Tests usually fetch the section
 * while it runs and read its final values through that handle after the end call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "puzzle/recording/EventRecorder.h"
#include "puzzle/recording/RecordingLog.h"
#include "puzzle/recording/SectionData.h"

namespace {

using telemetry::AdditionalInfo;
using telemetry::EventRecorder;
using telemetry::InfoValue;
using telemetry::RecordingLog;
using telemetry::SectionData;

// Returns the map by shared pointer, so a test can hand it to a section and later check whether
// the section holds the same object or a different one.
std::shared_ptr<AdditionalInfo> Info(std::vector<std::pair<std::string, InfoValue>> entries) {
    auto info = std::make_shared<AdditionalInfo>();
    for (auto& [key, value] : entries) info->Add(key, value);
    return info;
}

// A missing key yields a text of its own instead of a null dereference, so a failed comparison
// shows that the entry was absent.
std::string Text(const AdditionalInfo& info, const std::string& key) {
    const InfoValue* value = info.Find(key);
    return value ? value->ToString() : "<missing>";
}

// Library-log lines and engine-log lines are kept apart: the score error goes to the engine only.
class SectionTest : public ::testing::Test {
protected:
    // Clearing first drops sections that an earlier test outside this fixture may have left
    // running; a leftover "level" would turn the next start into a duplicate.
    void SetUp() override {
        SectionData::Clear();
        previous_ =
            RecordingLog::SetErrorSink([this](std::string_view line) { libraryErrors.emplace_back(line); });
    }
    // The sink's lambda holds this fixture's address, so it has to be replaced before the fixture
    // is destroyed. TearDown runs ahead of the destructor, while libraryErrors still exists.
    void TearDown() override {
        RecordingLog::SetErrorSink(std::move(previous_));
        SectionData::Clear();
    }

    std::vector<std::string> libraryErrors;
    engine::ScopedLogCapture engineLog;

private:
    RecordingLog::ErrorSink previous_;
};

// Ends the middle section first, then the outer one, to show that sections do not form a stack:
// ending "puzzle" leaves both "level" and "hint" running, and aborting "level" leaves "hint".
TEST_F(SectionTest, NestedSectionsRunAndEndIndependently) {
    EventRecorder::RecordSectionStart("level");
    EventRecorder::RecordSectionStart("puzzle");
    EventRecorder::RecordSectionStart("hint");
    EXPECT_EQ(EventRecorder::GetRunningSections(), (std::vector<std::string>{"level", "puzzle", "hint"}));

    auto puzzle = SectionData::Find("puzzle");
    // AddTime names no section; "puzzle" must count the 0.25 although it is neither the first nor
    // the last one started.
    SectionData::AddTime(0.25f);
    EventRecorder::RecordSectionCompleted("puzzle", 0.5f);
    EXPECT_FALSE(EventRecorder::IsSectionRunning("puzzle"));
    EXPECT_TRUE(EventRecorder::IsSectionRunning("level"));
    EXPECT_TRUE(puzzle->completed);
    EXPECT_FLOAT_EQ(puzzle->score, 0.5f);
    EXPECT_FLOAT_EQ(puzzle->timeTaken, 0.25f);
    // Neither the start nor the end passed a map and no events were collected, so none is created.
    EXPECT_EQ(puzzle->additionalInfo, nullptr);

    EventRecorder::RecordSectionAborted("level", "gave up");
    EXPECT_EQ(EventRecorder::GetRunningSections(), std::vector<std::string>{"hint"});

    // A specifier can be reused once its section has ended; the new one starts from zero.
    EventRecorder::RecordSectionStart("puzzle");
    EXPECT_FLOAT_EQ(SectionData::Find("puzzle")->timeTaken, 0.0f);
    EXPECT_TRUE(libraryErrors.empty());
    EXPECT_EQ(engineLog.Count(engine::LogLevel::Error), 0u);
}

// The refused second start must leave no trace: the section keeps its first map, by address, and
// its 1.5 seconds, and the map with key "b" is dropped.
TEST_F(SectionTest, DuplicateStartIsReportedWithElapsedTimeAndChangesNothing) {
    auto first = Info({{"a", 1}});
    EventRecorder::RecordSectionStart("level", first);
    SectionData::AddTime(1.5f);
    EventRecorder::RecordSectionStart("level", Info({{"b", 2}}));

    ASSERT_EQ(libraryErrors.size(), 1u);
    EXPECT_EQ(
        libraryErrors[0],
        "Tried to start new section [level] but a section with the same name was already active and running "
        "for [1.5] seconds.");
    auto section = SectionData::Find("level");
    EXPECT_EQ(section->additionalInfo, first);
    EXPECT_FLOAT_EQ(section->timeTaken, 1.5f);
}

// Comparing the whole vector also proves that the call reports just one line.
TEST_F(SectionTest, EndWithoutStartIsReported) {
    EventRecorder::RecordSectionEnd("ghost", true, 1.0f);
    EXPECT_EQ(libraryErrors, std::vector<std::string>{
                                 "Tried to end section [ghost] but no section with that name was active."});
}

// Both limits belong to the valid range: 0 and 1 end the section, while 1.01 and -0.01 are
// refused. A refused end has still written completed and score to the section, so the caller has
// to end it again, and that second call overwrites both values.
TEST_F(SectionTest, ScoreOutsideZeroToOneKeepsTheSectionRunning) {
    struct Case {
        float score;
        bool accepted;
        const char* shown;
    };
    for (const Case& c : {Case{0.0f, true, "0"}, Case{1.0f, true, "1"}, Case{1.01f, false, "1.01"},
                          Case{-0.01f, false, "-0.01"}}) {
        SCOPED_TRACE(c.shown);
        // The refused 1.01 leaves a line in the capture; without clearing, the -0.01 case would
        // count two.
        engineLog.Clear();
        EventRecorder::RecordSectionStart("s");
        auto section = SectionData::Find("s");
        EventRecorder::RecordSectionEnd("s", true, c.score);
        EXPECT_EQ(EventRecorder::IsSectionRunning("s"), !c.accepted);
        EXPECT_TRUE(section->completed);
        EXPECT_FLOAT_EQ(section->score, c.score) << "score is overwritten even when refused";
        if (!c.accepted) {
            ASSERT_EQ(engineLog.Lines().size(), 1u);
            EXPECT_EQ(engineLog.Lines()[0].level, engine::LogLevel::Error);
            EXPECT_EQ(engineLog.Lines()[0].text,
                      std::string("Error adding score data point to Section [s]. Score "
                                  "value of [") +
                          c.shown + "] falls outside of the valid range of 0.0f - 1.0f");
            // The retry also frees the name "s" for the next pass. Otherwise the next start would
            // be a duplicate and the final libraryErrors check would fail.
            EventRecorder::RecordSectionEnd("s", false, 0.5f);
            EXPECT_FALSE(EventRecorder::IsSectionRunning("s"));
            EXPECT_FALSE(section->completed);
        } else {
            EXPECT_TRUE(engineLog.Lines().empty());
        }
    }
    EXPECT_TRUE(libraryErrors.empty()) << "the score error goes to the engine's log only";
}

// Merging goes key by key: "a" and "b" clash and are reported in that order, while "c" is new and
// lands in the start map itself, which the test still holds. The clashes do not stop the section
// from ending.
TEST_F(SectionTest, DuplicateKeyIsReportedOncePerKeyAndKeepsTheStartValue) {
    auto start = Info({{"a", 1}, {"b", "start"}});
    EventRecorder::RecordSectionStart("level", start);
    EventRecorder::RecordSectionCompleted("level", 1.0f, Info({{"a", 2}, {"b", "end"}, {"c", true}}));

    ASSERT_EQ(libraryErrors.size(), 2u);
    EXPECT_EQ(
        libraryErrors[0],
        "Error adding additional data point to Section [level]. Could not add key [a] with value [2] because "
        "entry with same key already exists as part of the section's additional data dictionary with value "
        "[1]. Either you are using the same key for two different data points or are trying to add the same "
        "data point both in StartSection and EndSection. If you are trying to add a data point that starts "
        "with one value and ends with another consider using two different keys instead of trying to "
        "overwrite the data.");
    EXPECT_NE(libraryErrors[1].find("Could not add key [b] with value [end] "), std::string::npos);
    EXPECT_EQ(Text(*start, "a"), "1");
    EXPECT_EQ(Text(*start, "b"), "start");
    EXPECT_EQ(Text(*start, "c"), "true");
    EXPECT_FALSE(EventRecorder::IsSectionRunning("level"));
}

// The pointers are compared, so the section must hold the caller's own map and not a copy of its
// entries.
TEST_F(SectionTest, EndTakesTheCallersMapWhenTheSectionHasNone) {
    EventRecorder::RecordSectionStart("level");
    auto section = SectionData::Find("level");
    auto end = Info({{"moves", 12}});
    EventRecorder::RecordSectionCompleted("level", 0.75f, end);
    EXPECT_EQ(section->additionalInfo, end);
}

// An empty map is still a map: the section keeps the pointer, so an entry the caller adds after
// the start shows up in the section.
TEST_F(SectionTest, StartMapIsSharedWithTheRunningSection) {
    auto info = Info({});
    EventRecorder::RecordSectionStart("level", info);
    info->Add("late", "entry");
    auto section = SectionData::Find("level");
    EventRecorder::RecordSectionCompleted("level", 1.0f);
    EXPECT_EQ(Text(*section->additionalInfo, "late"), "entry");
}

// The first call runs with no section active and must report nothing. With three running, a loop
// that skipped a section as the list shrinks would leave it in GetRunningSections.
TEST_F(SectionTest, AbortAllSectionsAbortsEveryRunningSection) {
    EventRecorder::AbortAllSections("Application Quit");
    EXPECT_TRUE(libraryErrors.empty());

    std::vector<SectionData::Section> sections;
    for (const char* name : {"a", "b", "c"}) {
        EventRecorder::RecordSectionStart(name);
        sections.push_back(SectionData::Find(name));
    }
    EventRecorder::AbortAllSections("Application Quit");
    EXPECT_TRUE(EventRecorder::GetRunningSections().empty());
    for (const auto& section : sections) {
        EXPECT_FALSE(section->completed);
        EXPECT_FLOAT_EQ(section->score, 0.0f);
        ASSERT_NE(section->additionalInfo, nullptr);
        EXPECT_EQ(Text(*section->additionalInfo, "Reason"), "Application Quit");
    }
    EXPECT_TRUE(libraryErrors.empty());
}

// Score 2.0 is refused, so the section still runs and can collect the second event. The retry must
// replace the list filed under "RelevantEvents": the size is 2, where keeping the first list would
// give 1.
TEST_F(SectionTest, EventsCollectedForASectionEndUpUnderRelevantEvents) {
    EventRecorder::RecordSectionStart("level");
    auto section = SectionData::Find("level");
    telemetry::GameEvent event;
    event.eventType = "TileSelected";
    SectionData::AddRelevantEvent(event);

    // A refused end already files the list; the retried end refreshes it instead of reporting its own key.
    EventRecorder::RecordSectionEnd("level", true, 2.0f);
    SectionData::AddRelevantEvent(event);
    EventRecorder::RecordSectionEnd("level", true, 1.0f);

    EXPECT_TRUE(libraryErrors.empty());
    const InfoValue* relevant = section->additionalInfo->Find("RelevantEvents");
    ASSERT_NE(relevant, nullptr);
    // std::get throws std::bad_variant_access if the entry holds another type, so this line also
    // checks the stored type.
    const auto& list = std::get<telemetry::GameEventList>(relevant->Get());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].eventType, "TileSelected");
}

// A plain TEST gets no fixture sink, which leaves the default route to the engine log in place. It
// therefore relies on SectionTest restoring the earlier sink, and has to clear the sections
// itself.
TEST(RecordingLogTest, ErrorsGoToTheEngineLogUntilASinkIsInstalled) {
    telemetry::SectionData::Clear();
    engine::ScopedLogCapture capture;
    EventRecorder::RecordSectionEnd("ghost", true, 1.0f);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(capture.Contains("Tried to end section [ghost]"));
}

}  // namespace
