/*
 * Pins the exact text that the JSON helper produces for events, character for character, in both
 * the indented and the compact form. Envelope puts a payload into an event with fixed header
 * fields, so the expected strings differ just in event type and payload. Because whole strings are
 * compared, a change in field order, spacing or number format fails here.
 */
#include "telemetry/runtime/EventJson.h"

#include <gtest/gtest.h>

#include "puzzle/recording/EventRecorder.h"

namespace telemetry {
namespace {

// The type name is read from the payload before the pointer is moved into the event; after the
// move, data would be null. The payload must not be null. isDebug keeps its default, which the
// expected texts show as false.
GameEvent Envelope(std::shared_ptr<GameEventData> data) {
    GameEvent event;
    event.gameId = "wumpets";
    event.gameVersion = "0.1.0";
    event.eventType = std::string(data->EventType());
    event.timestamp = "2026-12-24T09:05:03.007";
    event.eventData = std::move(data);
    return event;
}

// includeInSections is set to true yet is missing from the expected text: it is not part of the
// written payload.
TEST(EventJsonTest, ATileSelectionIsWrittenIndentedInFieldOrder) {
    auto tile = std::make_shared<EventRecorder::TileSelected>();
    tile->coords = {2, -3};
    tile->includeInSections = true;
    EXPECT_EQ(EventRecorderJSONHelper::SerializeObject(Envelope(tile), JsonFormatting::PRETTY),
              "{\n"
              "  \"gameId\": \"wumpets\",\n"
              "  \"gameVersion\": \"0.1.0\",\n"
              "  \"eventType\": \"TileSelected\",\n"
              "  \"timestamp\": \"2026-12-24T09:05:03.007\",\n"
              "  \"isDebug\": false,\n"
              "  \"eventData\": {\n"
              "    \"coords\": [\n"
              "      2,\n"
              "      -3\n"
              "    ]\n"
              "  }\n"
              "}");
    // A payload without fields is still written, as an empty object, so eventData is present in
    // the text.
    EXPECT_EQ(EventRecorderJSONHelper::SerializeObject(
                  Envelope(std::make_shared<EventRecorder::PlayButton>()), JsonFormatting::NONE),
              R"({"gameId":"wumpets","gameVersion":"0.1.0","eventType":"PlayButton",)"
              R"("timestamp":"2026-12-24T09:05:03.007","isDebug":false,"eventData":{}})");
}

// 0.1f widened to double would print as 0.10000000149011612, so the expected 0.1 shows that the
// shortest float form is used. Entries of additionalInfo keep their insertion order and the case
// of their keys. The nested StopButton in the text comes from additionalInfo; the one in
// relevantGameEvents does not appear.
TEST(EventJsonTest, SectionEndsWriteFloatsShortAndNestedEvents) {
    auto end = std::make_shared<EventRecorder::EndSectionEvent>();
    end->specifier = "level 1";
    end->completed = true;
    end->score = 0.1f;
    end->timeTaken = 2.5f;
    end->additionalInfo = std::make_shared<AdditionalInfo>();
    end->additionalInfo->Add("Reason", "quit");
    end->additionalInfo->Add("tries", std::int32_t{3});
    end->additionalInfo->Add("RelevantEvents",
                             GameEventList{Envelope(std::make_shared<EventRecorder::StopButton>())});
    end->relevantGameEvents.push_back(Envelope(std::make_shared<EventRecorder::StopButton>()));
    EXPECT_EQ(EventRecorderJSONHelper::SerializeObject(Envelope(end), JsonFormatting::NONE),
              R"({"gameId":"wumpets","gameVersion":"0.1.0","eventType":"EndSectionEvent",)"
              R"("timestamp":"2026-12-24T09:05:03.007","isDebug":false,"eventData":{"specifier":"level 1",)"
              R"("completed":true,"score":0.1,"timeTaken":2.5,"additionalInfo":{"Reason":"quit","tries":3,)"
              R"("RelevantEvents":[{"gameId":"wumpets","gameVersion":"0.1.0","eventType":"StopButton",)"
              R"("timestamp":"2026-12-24T09:05:03.007","isDebug":false,"eventData":{}}]}}})");
}

}  // namespace
}  // namespace telemetry
