#pragma once

#include <string>
#include <string_view>

#include "puzzle/recording/GameEventData.h"

namespace telemetry {

enum class JsonFormatting { NONE = 0, PRETTY = 1 };

// The envelope's JSON: members in field order, two spaces per level when PRETTY, "key": value with one space,
// numbers in invariant form, fields that are never written left out, an event without fields as {}.
class EventRecorderJSONHelper {
public:
    static std::string SerializeObject(const GameEvent& value, JsonFormatting formatting);
};

// The envelope members a stored or posted event must have, with their kinds. Empty when the text of one
// JSON value is such an envelope; otherwise what is wrong.
std::string CheckEnvelopeArray(std::string_view arrayText);

}  // namespace telemetry
