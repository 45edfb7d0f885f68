/*
 * Turns the profile answer's JSON text into a ZentrianProfile, or gives nothing and a reason in
 * `why` at the first check that fails.
 */
#include "platform/user/ProfileAnswer.h"

#include <nlohmann/json.hpp>

#include "platform/gateway/PlatformJson.h"

namespace Corvane::Zentrio {

std::optional<ZentrianProfile> ParseProfileAnswer(std::string_view jsonData, std::string& why) {
    auto parsed = ParseJsonText(jsonData, why);
    if (!parsed) return std::nullopt;
    auto data = parsed->is_object() ? parsed->find("data") : parsed->end();
    // The comparison with end() has to come before data->is_object(), since an end iterator must
    // not be dereferenced.
    if (!parsed->is_object() || data == parsed->end() || !data->is_object()) {
        why = "no \"data\" object";
        return std::nullopt;
    }
    // Filled locally, so a failed read hands out no half-filled profile.
    ZentrianProfile profile;
    if (!ReadTextMembers(*data,
                         {{"email", &profile.email},
                          {"firstName", &profile.firstName},
                          {"lastName", &profile.lastName},
                          {"zipCode", &profile.zipCode},
                          {"zid", &profile.zid}},
                         why, true))
        return std::nullopt;
    return profile;
}

}  // namespace Corvane::Zentrio
