#include "platform/localization/LocalizationData.h"

#include <nlohmann/json.hpp>

#include "platform/gateway/PlatformJson.h"

namespace Corvane::Zentrio {

std::optional<LocalizationData> ParseLocalizationData(std::string_view text, std::string& why) {
    auto parsed = ParseJsonText(text, why, JsonLimits{.maxBytes = 4u * 1024u * 1024u, .maxDepth = 8});
    if (!parsed) return std::nullopt;
    auto items = parsed->is_object() ? parsed->find("items") : parsed->end();
    if (!parsed->is_object() || items == parsed->end() || !items->is_array()) {
        why = "no \"items\" list";
        return std::nullopt;
    }
    LocalizationData data;
    for (const nlohmann::json& item : *items) {
        if (!item.is_object()) {
            why = "item " + std::to_string(data.items.size()) + " is not an object";
            return std::nullopt;
        }
        LocalizationItem entry;
        struct Member {
            const char* name;
            std::string* field;
        };
        for (const Member& member : {Member{"Key", &entry.Key}, Member{"English", &entry.English},
                                     Member{"Spanish", &entry.Spanish}}) {
            auto it = item.find(member.name);
            if (it == item.end()) continue;
            if (!it->is_string()) {
                why = "item " + std::to_string(data.items.size()) + ": \"" + member.name + "\" is not a text";
                return std::nullopt;
            }
            *member.field = it->get<std::string>();
        }
        data.items.push_back(std::move(entry));
    }
    return data;
}

}  // namespace Corvane::Zentrio
