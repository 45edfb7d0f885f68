#include "telemetry/runtime/EventJson.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "puzzle/recording/AdditionalInfo.h"

namespace telemetry {

namespace {

using Json = nlohmann::ordered_json;

// Declared ahead because InfoValueJson and EnvelopeJson depend on each other.
Json EnvelopeJson(const GameEvent& value);

// A float in its shortest decimal form, carried as the double of that text so the writer prints it alike.
double FloatAsWritten(float value) {
    // Widening 0.1f directly would print 0.10000000149011612; going through the text "0.1" prints
    // 0.1. The buffer exceeds the longest shortest-form float.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    // to_chars adds no terminating zero, which strtod needs, so the characters are first copied
    // into a string.
    return std::strtod(std::string(buffer.data(), result.ptr).c_str(), nullptr);
}

// Visitor for one additional-info value. std::visit needs a matching call for each alternative of
// the variant, so a new alternative calls for an operator here.
struct InfoValueJson {
    Json operator()(std::monostate) const { return nullptr; }
    Json operator()(bool value) const { return value; }
    Json operator()(std::int32_t value) const { return value; }
    Json operator()(std::int64_t value) const { return value; }
    Json operator()(float value) const { return FloatAsWritten(value); }
    Json operator()(double value) const { return value; }
    Json operator()(const std::string& value) const { return value; }
    Json operator()(const GameEventList& value) const {
        // Created as an array explicitly, because a default JSON value is null and an empty event
        // list should give [].
        Json list = Json::array();
        for (const auto& event : value) list.push_back(EnvelopeJson(event));
        return list;
    }
};

class JsonFieldWriter final : public EventFieldWriter {
public:
    // Begins as an object so that data without fields yields {}, which CheckEnvelopeArray accepts
    // where it would refuse null.
    Json object = Json::object();

    void Write(std::string_view name, bool value) override { object[std::string(name)] = value; }
    void Write(std::string_view name, std::int32_t value) override { object[std::string(name)] = value; }
    // Goes through FloatAsWritten so that scores and times do not show the extra digits of a
    // widened float.
    void Write(std::string_view name, float value) override {
        object[std::string(name)] = FloatAsWritten(value);
    }
    void Write(std::string_view name, const std::string& value) override {
        object[std::string(name)] = value;
    }
    void Write(std::string_view name, const std::vector<std::int32_t>& value) override {
        object[std::string(name)] = value;
    }
    void Write(std::string_view name, const AdditionalInfoRef& value) override {
        // A missing map stays distinguishable from an empty one: null here, {} below.
        if (!value) {
            object[std::string(name)] = nullptr;
            return;
        }
        Json map = Json::object();
        for (const auto& [key, entry] : *value) map[key] = std::visit(InfoValueJson{}, entry.Get());
        object[std::string(name)] = std::move(map);
    }
    void Write(std::string_view name, const RouteRef& value) override {
        if (!value) {
            object[std::string(name)] = nullptr;
            return;
        }
        Json steps = Json::array();
        for (const auto& step : *value) {
            if (!step) {
                // A null step keeps its place in the list, so the positions of the steps after it
                // do not shift.
                steps.push_back(nullptr);
                continue;
            }
            // Enumerations as their integer values, fields in declaration order.
            steps.push_back(Json{{"SX", step->SX},
                                 {"SY", step->SY},
                                 {"stepType", static_cast<int>(step->stepType)},
                                 {"moveDir", static_cast<int>(step->moveDir)},
                                 {"splitDir", static_cast<int>(step->splitDir)}});
        }
        object[std::string(name)] = std::move(steps);
    }
};

Json EnvelopeJson(const GameEvent& value) {
    Json envelope = Json::object();
    envelope["gameId"] = value.gameId;
    envelope["gameVersion"] = value.gameVersion;
    envelope["eventType"] = value.eventType;
    envelope["timestamp"] = value.timestamp;
    envelope["isDebug"] = value.isDebug;
    // The pointer may be null, and WriteFields can be called only on an existing object.
    if (value.eventData) {
        JsonFieldWriter writer;
        value.eventData->WriteFields(writer);
        envelope["eventData"] = std::move(writer.object);
    } else {
        envelope["eventData"] = nullptr;
    }
    return envelope;
}

}  // namespace

std::string EventRecorderJSONHelper::SerializeObject(const GameEvent& value, JsonFormatting formatting) {
    // An indent of 2 spreads the text over lines and -1 keeps it on one. Non-ASCII characters stay
    // as UTF-8, and the replace handler substitutes invalid bytes, where the default handler would
    // throw.
    return EnvelopeJson(value).dump(formatting == JsonFormatting::PRETTY ? 2 : -1, ' ', false,
                                    Json::error_handler_t::replace);
}

// Answers an empty string when the text is acceptable, otherwise the reason. An empty array
// passes, since the loop finds nothing to object to.
std::string CheckEnvelopeArray(std::string_view arrayText) {
    // With exceptions turned off, a parse error gives a discarded value. The unordered JSON type
    // suffices because member order is not checked.
    const nlohmann::json document = nlohmann::json::parse(arrayText, nullptr, false);
    if (document.is_discarded()) return "not JSON (truncated, or not UTF-8)";
    if (!document.is_array()) return "not a list of events";
    for (const auto& item : document) {
        // Keys in a parsed object are unique, so six members that are all known names must be the
        // complete envelope. Five known members plus a foreign one pass this count but fail on the
        // foreign key below.
        if (!item.is_object() || item.size() != 6) return "an entry is not an event envelope";
        // Six distinct members, each one of the envelope's with its kind.
        for (const auto& member : item.items()) {
            const std::string& key = member.key();
            const auto& value = member.value();
            const bool text =
                key == "gameId" || key == "gameVersion" || key == "eventType" || key == "timestamp";
            // An unknown key falls through to false, and eventData has to be an object, so null is
            // refused.
            const bool ok = text                 ? value.is_string()
                            : key == "isDebug"   ? value.is_boolean()
                            : key == "eventData" ? value.is_object()
                                                 : false;
            if (!ok) return "an entry is not an event envelope";
        }
    }
    return {};
}

}  // namespace telemetry
