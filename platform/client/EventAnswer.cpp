/*
 * Collects badge announcements from an event answer, passing over children of "data" that carry no
 * badge object. A result can come with a filled `why`, which then reports a cut list and not a
 * failure.
 */
#include "platform/client/EventAnswer.h"

#include <nlohmann/json.hpp>

#include "platform/gateway/PlatformJson.h"

namespace Corvane::Zentrio {

std::optional<std::vector<BadgeAnnouncement>> ParseEventAnswer(std::string_view jsonData, std::string& why) {
    auto parsed = ParseJsonText(jsonData, why);
    if (!parsed) return std::nullopt;
    if (!parsed->is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    std::vector<BadgeAnnouncement> badges;
    auto data = parsed->find("data");
    // An answer without usable "data" is valid and gives an empty list. Both arrays and objects
    // are accepted; for an object the loop visits its member values.
    if (data == parsed->end() || !data->is_structured()) return badges;
    for (const nlohmann::json& child : *data) {
        auto badge = child.is_object() ? child.find("badge") : child.end();
        if (!child.is_object() || badge == child.end() || !badge->is_object()) continue;
        // Tested only once another valid badge is found: exactly 16 badges leave `why` alone, a
        // 17th sets it and ends the loop.
        if (badges.size() == kMaxBadgesPerAnswer) {
            why = "more badges than " + std::to_string(kMaxBadgesPerAnswer) + "; the rest are left out";
            break;
        }
        badges.push_back({StringMember(*badge, "title").value_or(""),
                          StringMember(*badge, "description").value_or(""),
                          StringMember(*badge, "title_sp").value_or(""),
                          StringMember(*badge, "description_sp").value_or(""),
                          StringMember(*badge, "image").value_or("")});
    }
    return badges;
}

}  // namespace Corvane::Zentrio
