#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Corvane::Zentrio {

// What an ad answer's "data" says about one slot. A text that is missing or not a text reads empty; the
// ad displays treat empty like a single space: keep the default.
struct AdSlotData {
    std::string adid;
    std::string text;        // "Text"
    std::string sponsorURL;  // "SponsorURL"
    std::string url;         // "URL", the main picture
    std::string url2;        // "URL2", the secondary picture
};

// The slot of an ad answer's "data" object; nothing (with `why`) when it is not an object or has no
// "adid" (a text, or a number written as its digits).
std::optional<AdSlotData> ReadAdSlot(const nlohmann::json& data, std::string& why);
// The same from a whole answer text ({"code":…, "data":{…}}).
std::optional<AdSlotData> ParseAdAnswer(std::string_view jsonText, std::string& why);

}  // namespace Corvane::Zentrio
