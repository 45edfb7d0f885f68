/*
 * Feeds complete request bodies to CheckTelemetryBody, which answers an empty string for an
 * accepted body and otherwise a text saying what is wrong. The bodies are put together from two
 * valid pieces, so a refused case differs from an accepted one in the part under test.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/devserver/TelemetryEndpoint.h"

namespace devserver {
namespace {

const std::string kEnvelope =
    R"({"gameId": "g", "gameVersion": "1.0", "eventType": "TileSelected", "timestamp": "2026-01-02T03:04:05.678",
        "isDebug": false, "eventData": {"coords": [1, 2]}})";
// A bare member without braces, so that each case can add its own members after it.
const std::string kUser = R"("user_id": "0f8fad5b-d9cb-469f-a165-70867728950e")";

TEST(TelemetryBodyTest, BacklogAndPermalogFormsPassOthersAreNamed) {
    struct Case {
        std::string body;
        const char* error;  // empty: accepted
    };
    // isPermalog passes as the string "True" but not as the boolean true. The second bad user_id
    // is a GUID whose last group has 11 digits instead of 12. An empty payload_items array passes,
    // while a missing one or an object does not.
    const Case cases[] = {
        {"{" + kUser + ",\"payload_items\": [" + kEnvelope + "," + kEnvelope + "]}", ""},
        {"{" + kUser + ",\"isPermalog\": \"True\",\"payload_items\": [" + kEnvelope + "]}", ""},
        {"{" + kUser + ",\"payload_items\": []}", ""},
        {"{" + kUser + ",\"isPermalog\": true,\"payload_items\": []}", "isPermalog"},
        {"{" + kUser + ",\"payload_items\": [" + kEnvelope + "]", "not JSON"},
        {"[" + kEnvelope + "]", "not a JSON object"},
        {R"({"user_id": "not-a-guid", "payload_items": []})", "user_id"},
        {R"({"user_id": "0f8fad5b-d9cb-469f-a165-70867728950", "payload_items": []})", "user_id"},
        {R"({"payload_items": []})", "user_id"},
        {"{" + kUser + "}", "payload_items"},
        {"{" + kUser + ",\"payload_items\": {}}", "payload_items"},
        {"{" + kUser + ",\"payload_items\": [], \"extra\": 1}", "beyond"},
        {"{" + kUser + ",\"payload_items\": [3]}", "not an object"},
        {"{" + kUser + R"(,"payload_items": [{"gameId": "g"}]})", "gameVersion"},
        {"{" + kUser +
             R"(,"payload_items": [{"gameId": "g", "gameVersion": "1", "eventType": "t", "timestamp": "x",
                "isDebug": "false", "eventData": {}}]})",
         "isDebug"},
        {"{" + kUser +
             R"(,"payload_items": [{"gameId": "g", "gameVersion": "1", "eventType": "t", "timestamp": "x",
                "isDebug": false, "eventData": {}, "more": 1}]})",
         "beyond"},
        {"", "not JSON"},
    };
    for (const Case& c : cases) {
        const std::string error = CheckTelemetryBody(c.body);
        // Needs its own branch: find("") succeeds in every string, so an accepted case would pass
        // with any error.
        if (c.error[0] == '\0') {
            EXPECT_EQ(error, "") << c.body;
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.body << " -> " << error;
        }
    }
}

}  // namespace
}  // namespace devserver
