/*
 * Checks that the recording calls hand one filled event object to the game's entry, and that the
 * event reports the expected type text and fields. Recorded swaps the entry's listener for one
 * that collects events, the test makes its call, and FieldsOf turns the collected event into
 * "name=value" texts through a FieldList writer. The listener is state shared beyond a single
 * test, so Recorded puts the earlier one back when it goes out of scope. Section events are built
 * directly and do not pass through the entry.
 */
#include "puzzle/recording/EventRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "puzzle/recording/EventRecorderExample.h"
#include "puzzle/recording/GameEventEntry.h"

namespace {

using telemetry::EventRecorder;
using telemetry::GameEventData;
using telemetry::GameEventEntry;

// Everything that reaches the game's entry while the test runs.
class Recorded {
public:
    // Use it as a plain local, neither copied nor moved: the lambda holds this object's address
    // and would go on filling the first object's events.
    Recorded() {
        previous_ = GameEventEntry::SetListener(
            [this](const std::shared_ptr<GameEventData>& data) { events.push_back(data); });
    }
    // Runs also when an ASSERT leaves the test early, so the entry is not left with a listener
    // that points at a dead object.
    ~Recorded() { GameEventEntry::SetListener(std::move(previous_)); }

    std::vector<std::shared_ptr<GameEventData>> events;

private:
    GameEventEntry::Listener previous_;
};

// Collects the written fields as "name=value" texts, in order.
class FieldList : public telemetry::EventFieldWriter {
public:
    void Write(std::string_view name, bool value) override { Add(name, value ? "true" : "false"); }
    void Write(std::string_view name, std::int32_t value) override { Add(name, std::to_string(value)); }
    // std::to_string prints a float with six decimals, so 0 becomes "0.000000", the form the
    // section test below expects.
    void Write(std::string_view name, float value) override { Add(name, std::to_string(value)); }
    void Write(std::string_view name, const std::string& value) override { Add(name, value); }
    // The comma goes before each number but the first, since text is empty only then: {5, -6}
    // gives "5", then "5,-6", and ends as "[5,-6]". An empty list gives "[]".
    void Write(std::string_view name, const std::vector<std::int32_t>& value) override {
        std::string text;
        for (auto v : value) text += (text.empty() ? "" : ",") + std::to_string(v);
        Add(name, "[" + text + "]");
    }
    // Writing the count keeps a null reference ("null") apart from an empty map ("0 entries").
    void Write(std::string_view name, const telemetry::AdditionalInfoRef& value) override {
        Add(name, value ? std::to_string(value->Count()) + " entries" : "null");
    }
    void Write(std::string_view name, const telemetry::RouteRef& value) override {
        Add(name, value ? std::to_string(value->size()) + " steps" : "null");
    }
    std::vector<std::string> fields;

private:
    void Add(std::string_view name, const std::string& value) {
        fields.push_back(std::string(name) + "=" + value);
    }
};

// A fresh writer for each call means the result holds just this event's fields, in the order
// WriteFields wrote them.
std::vector<std::string> FieldsOf(const GameEventData& data) {
    FieldList list;
    data.WriteFields(list);
    return list.fields;
}

// record takes the includeInSections flag as its argument, so the loop can run the same case with
// both values.
struct RecordCase {
    std::function<void(bool)> record;
    const char* eventType;
    std::vector<std::string> fields;
};

TEST(EventRecorderTest, EveryOperationHandsItsFilledDataToTheEntry) {
    // Values must come through unchanged, odd ones too: level number -1, an empty name that still
    // gives "levelName=", and the negative coordinate in {5, -6}. An empty field list means
    // WriteFields must write nothing for that event.
    const std::vector<RecordCase> cases = {
        {[](bool s) { EventRecorder::Record_LevelLoaded(7, "map7", s); },
         "LevelLoaded",
         {"levelNumber=7", "levelName=map7"}},
        {[](bool s) { EventRecorder::Record_LevelCompleted(-1, "", s); },
         "LevelCompleted",
         {"levelNumber=-1", "levelName="}},
        {[](bool s) { EventRecorder::Record_ResponseChosen("Yes!", s); },
         "ResponseChosen",
         {"responseChosen=Yes!"}},
        {[](bool s) { EventRecorder::Record_OpenWebpage(s); }, "OpenWebpage", {}},
        {[](bool s) {
             EventRecorder::Record_WumpetSelected({1, 2}, s);
         },
         "WumpetSelected",
         {"coords=[1,2]"}},
        {[](bool s) {
             EventRecorder::Record_WumpetDeselected({1, 2}, s);
         },
         "WumpetDeselected",
         {"coords=[1,2]"}},
        {[](bool s) {
             EventRecorder::Record_WumpetLoveSelected({0, 0}, s);
         },
         "WumpetLoveSelected",
         {"coords=[0,0]"}},
        {[](bool s) {
             EventRecorder::Record_WumpetLoveDeselected({0, 0}, s);
         },
         "WumpetLoveDeselected",
         {"coords=[0,0]"}},
        {[](bool s) {
             EventRecorder::Record_RedWumpetSelected({3, 4}, s);
         },
         "RedWumpetSelected",
         {"coords=[3,4]"}},
        {[](bool s) {
             EventRecorder::Record_RedWumpetDeselected({3, 4}, s);
         },
         "RedWumpetDeselected",
         {"coords=[3,4]"}},
        {[](bool s) {
             EventRecorder::Record_TileSelected({5, -6}, s);
         },
         "TileSelected",
         {"coords=[5,-6]"}},
        {[](bool s) {
             EventRecorder::Record_TileDeselected({5, -6}, s);
         },
         "TileDeselected",
         {"coords=[5,-6]"}},
        {[](bool s) {
             EventRecorder::Record_ActionTrash({9, 9}, s);
         },
         "ActionTrash",
         {"coords=[9,9]"}},
        {[](bool s) {
             EventRecorder::Record_DropItemAssignedTile({1, 1}, s);
         },
         "DropItemAssignedTile",
         {"coords=[1,1]"}},
        {[](bool s) {
             EventRecorder::Record_DropItemUnassignedTile({1, 1}, s);
         },
         "DropItemUnassignedTile",
         {"coords=[1,1]"}},
        {[](bool s) {
             EventRecorder::Record_SplitAssignedTile({2, 2}, s);
         },
         "SplitAssignedTile",
         {"coords=[2,2]"}},
        {[](bool s) {
             EventRecorder::Record_SplitUnassignedTile({2, 2}, s);
         },
         "SplitUnassignedTile",
         {"coords=[2,2]"}},
        {[](bool s) { EventRecorder::Record_PlayButton(s); }, "PlayButton", {}},
        {[](bool s) { EventRecorder::Record_StopButton(s); }, "StopButton", {}},
        {[](bool s) { EventRecorder::Record_ResetLevel(s); }, "ResetLevel", {}},
        {[](bool s) { EventRecorder::Record_HelpButton(s); }, "HelpButton", {}},
        {[](bool s) { EventRecorder::Record_SoundButton(true, s); }, "SoundButton", {"muted=true"}},
        {[](bool s) { EventRecorder::Record_CertificateGenerated(s); }, "CertificateGenerated", {}},
        {[](bool s) { EventRecorder::Record_CertificateEmailed(s); }, "CertificateEmailed", {}},
        {[](bool s) { EventRecorder::Record_LearnMoreButton(s); }, "LearnMoreButton", {}},
        {[](bool s) { EventRecorder::Record_YesLearnMoreButton(s); }, "YesLearnMoreButton", {}},
        {[](bool s) { telemetry::EventRecorderExample::RecordExampleGameEvent(42, s); },
         "ExampleGameEvent",
         {"exampleInt=42"}},
    };
    for (const auto& c : cases) {
        for (bool includeInSections : {false, true}) {
            SCOPED_TRACE(std::string(c.eventType) + (includeInSections ? " in sections" : ""));
            // A new Recorded for each pass starts with no events, so a size of 1 shows that this
            // one call handed over one event. That check is an ASSERT because events[0] is read
            // right after it.
            Recorded recorded;
            c.record(includeInSections);
            ASSERT_EQ(recorded.events.size(), 1u);
            const auto& data = *recorded.events[0];
            EXPECT_EQ(data.EventType(), c.eventType);
            // The flag is read from the object itself. The same c.fields must match for both of
            // its values, so it may not show up among the written fields.
            EXPECT_EQ(data.includeInSections, includeInSections);
            EXPECT_EQ(FieldsOf(data), c.fields);
        }
    }
}

// Comparing shared pointers compares addresses, so a recorded copy of the list would fail even
// with equal content. The list is empty but not null, hence "0 steps" and not "null".
TEST(EventRecorderTest, RouteIsKeptByReference) {
    Recorded recorded;
    auto route = std::make_shared<Assets::Scripts::WumpetCommon::ThingTypes::ProgramStepList>();
    EventRecorder::Record_RouteTaken(route, false);
    ASSERT_EQ(recorded.events.size(), 1u);
    // The listener delivers the base type. Casting to a reference throws std::bad_cast if another
    // kind of event arrived, which fails the test here.
    const auto& taken = dynamic_cast<const EventRecorder::RouteTaken&>(*recorded.events[0]);
    EXPECT_EQ(taken.route, route);
    EXPECT_EQ(FieldsOf(taken), std::vector<std::string>{"route=0 steps"});

    EXPECT_NE(EventRecorder::RouteTaken().route, nullptr) << "a fresh route starts as an empty list";
}

TEST(EventRecorderTest, SectionEventsWriteTheirFieldsInOrderButNotTheirEventList) {
    EventRecorder::EndSectionEvent end;
    end.specifier = "level";
    // With two events in the list, its absence from the expected fields means it is not written,
    // rather than that it was empty.
    end.relevantGameEvents.resize(2);
    EXPECT_EQ(FieldsOf(end), (std::vector<std::string>{"specifier=level", "completed=false", "score=0.000000",
                                                       "timeTaken=0.000000", "additionalInfo=null"}));
    EventRecorder::StartSectionEvent start;
    start.specifier = "level";
    EXPECT_EQ(FieldsOf(start), (std::vector<std::string>{"specifier=level", "additionalInfo=null"}));
    EXPECT_EQ(EventRecorder::ApplicationQuitEvent().EventType(), "ApplicationQuitEvent");
}

}  // namespace
