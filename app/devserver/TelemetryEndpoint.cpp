/*
 * Decides whether a posted body is a telemetry body and answers the post. The checks run from the
 * outside in: JSON syntax, the top-level members, then each payload item, and the first fault
 * found becomes the one-line reason. An empty string means no fault, and the handler relies on
 * that: it parses the body again and counts its items only after the check has passed.
 */
#include "app/devserver/TelemetryEndpoint.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "app/devserver/DevServerContext.h"

namespace devserver {

namespace {

// Accepts the 8-4-4-4-12 form of 36 characters, hex digits in either case, with no braces around
// it.
bool IsGuidText(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast matters: isxdigit is undefined for a negative char, which a non-ASCII byte can
        // be.
        if (hyphen ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

std::string CheckEnvelope(const nlohmann::json& item) {
    if (!item.is_object()) return "a payload item is not an object";
    static const char* const kStrings[] = {"gameId", "gameVersion", "eventType", "timestamp"};
    for (const char* name : kStrings) {
        const auto found = item.find(name);
        if (found == item.end() || !found->is_string())
            return std::string("a payload item has no string \"") + name + "\"";
    }
    if (const auto found = item.find("isDebug"); found == item.end() || !found->is_boolean())
        return "a payload item has no boolean \"isDebug\"";
    if (const auto found = item.find("eventData"); found == item.end() || !found->is_object())
        return "a payload item has no object \"eventData\"";
    // Four strings, isDebug and eventData make six. All six were found above, so a different size
    // can only mean extra members.
    if (item.size() != 6) return "a payload item has members beyond the envelope's";
    return {};
}

}  // namespace

std::string CheckTelemetryBody(std::string_view body) {
    // With exceptions turned off, bad JSON comes back as a discarded value instead of throwing.
    const nlohmann::json document = nlohmann::json::parse(body, nullptr, false);
    if (document.is_discarded()) return "the body is not JSON";
    if (!document.is_object()) return "the body is not a JSON object";
    const auto userId = document.find("user_id");
    if (userId == document.end() || !userId->is_string() || !IsGuidText(userId->get<std::string>()))
        return "\"user_id\" is not a GUID text";
    // user_id and payload_items; isPermalog makes it three when present.
    std::size_t expectedMembers = 2;
    if (const auto permalog = document.find("isPermalog"); permalog != document.end()) {
        // The JSON boolean true is refused too, as only the exact text matches.
        if (*permalog != "True") return "\"isPermalog\" is not the text True";
        ++expectedMembers;
    }
    const auto items = document.find("payload_items");
    if (items == document.end() || !items->is_array()) return "\"payload_items\" is not an array";
    if (document.size() != expectedMembers)
        return "the body has members beyond user_id, isPermalog, payload_items";
    // An empty array passes, and the answer then says 0 accepted.
    for (const auto& item : *items) {
        if (std::string error = CheckEnvelope(item); !error.empty()) return error;
    }
    return {};
}

void RegisterTelemetryEndpoint(httplib::Server& server, DevServerContext& context) {
    context.PostJson(server, kTelemetryPath,
                     [&context](const httplib::Request& request, httplib::Response& response) {
                         if (std::string error = CheckTelemetryBody(request.body); !error.empty()) {
                             DevServerContext::AnswerError(response, 400, error);
                             return;
                         }
                         // This parse can throw on bad JSON, so it has to stay below the check.
                         const auto items = nlohmann::json::parse(request.body)["payload_items"].size();
                         // A post sent again after its answer was lost is taken once: the same answer, kept
                         // only the first time.
                         const bool first = context.AcceptOnce(request);
                         response.status = 200;
                         response.set_content(nlohmann::json{{"accepted", items}, {"repeat", !first}}.dump(),
                                              "application/json");
                     });
}

}  // namespace devserver
