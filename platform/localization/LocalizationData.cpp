/*
 * Turns JSON text into a list of localization items, stopping at the first malformed one with the
 * reason left in `why`.
 */
#include "platform/localization/LocalizationData.h"

#include <nlohmann/json.hpp>

#include "platform/gateway/PlatformJson.h"

namespace Corvane::Zentrio {

std::optional<LocalizationData> ParseLocalizationData(std::string_view text, std::string& why) {
    auto parsed = ParseJsonText(text, why, JsonLimits{.maxBytes = 4u * 1024u * 1024u, .maxDepth = 8});
    if (!parsed) return std::nullopt;
    // A root that is not an object gets the end iterator, and the next test refuses it before
    // `items` is dereferenced.
    auto items = parsed->is_object() ? parsed->find("items") : parsed->end();
    if (!parsed->is_object() || items == parsed->end() || !items->is_array()) {
        why = "no \"items\" list";
        return std::nullopt;
    }
    LocalizationData data;
    for (const nlohmann::json& item : *items) {
        if (!item.is_object()) {
            // The number of items kept so far is the failing item's zero-based index: after two
            // good items, the third reports "item 2".
            why = "item " + std::to_string(data.items.size()) + " is not an object";
            return std::nullopt;
        }
        LocalizationItem entry;
        if (!ReadTextMembers(
                item, {{"Key", &entry.Key}, {"English", &entry.English}, {"Spanish", &entry.Spanish}}, why)) {
            why = "item " + std::to_string(data.items.size()) + ": " + why;
            return std::nullopt;
        }
        data.items.push_back(std::move(entry));
    }
    return data;
}

}  // namespace Corvane::Zentrio
