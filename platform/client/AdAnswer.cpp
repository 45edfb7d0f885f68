/*
 * Reads the JSON of an ad answer into an AdSlotData: ParseAdAnswer checks the outer object and
 * passes its "data" to ReadAdSlot. Only the slot id is required, and each refusal returns nothing
 * with the reason in `why`.
 */
#include "platform/client/AdAnswer.h"

#include <nlohmann/json.hpp>

#include "platform/gateway/PlatformJson.h"

namespace Corvane::Zentrio {

std::optional<AdSlotData> ReadAdSlot(const nlohmann::json& data, std::string& why) {
    if (!data.is_object()) {
        why = "ad \"data\" is not an object";
        return std::nullopt;
    }
    AdSlotData slot;
    auto adid = data.find("adid");
    if (adid != data.end() && adid->is_string()) {
        slot.adid = adid->get<std::string>();
    } else if (adid != data.end() && adid->is_number_integer()) {
        // Writes a whole number as text, so 42 becomes "42" and can match a display's AdID. A
        // fraction such as 4.5 fits neither case and leaves the id empty.
        slot.adid = adid->dump();
    }
    // Also refuses an "adid" that is present but an empty text.
    if (slot.adid.empty()) {
        why = "ad answer without \"adid\"";
        return std::nullopt;
    }
    slot.text = StringMember(data, "Text").value_or("");
    slot.sponsorURL = StringMember(data, "SponsorURL").value_or("");
    slot.url = StringMember(data, "URL").value_or("");
    slot.url2 = StringMember(data, "URL2").value_or("");
    return slot;
}

std::optional<AdSlotData> ParseAdAnswer(std::string_view jsonText, std::string& why) {
    auto parsed = ParseJsonText(jsonText, why);
    if (!parsed) return std::nullopt;
    if (!parsed->is_object() || !parsed->contains("data")) {
        why = "ad answer without \"data\"";
        return std::nullopt;
    }
    return ReadAdSlot((*parsed)["data"], why);
}

}  // namespace Corvane::Zentrio
