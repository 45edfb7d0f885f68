#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Corvane::Zentrio {

// The members of a profile answer's "data" that the game keeps; a missing member is empty.
struct ZentrianProfile {
    std::string email, firstName, lastName, zipCode, zid;
};

// Reads a profile answer. A member written as a JSON number (a zip code, a zid) is kept as its text.
// Nothing (with `why`) when it is not a JSON object with a "data" object, or when a kept member is there
// but is neither a text nor a number: a profile is taken whole or not at all.
std::optional<ZentrianProfile> ParseProfileAnswer(std::string_view jsonData, std::string& why);

}  // namespace Corvane::Zentrio
