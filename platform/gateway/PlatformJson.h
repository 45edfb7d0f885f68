#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Corvane::Zentrio {

// Outside JSON (platform answers, the request cache, the localization table) is read only through these,
// so that a hostile text cannot make the game allocate or recurse without bound.
struct JsonLimits {
    std::size_t maxBytes = 1024u * 1024u;
    int maxDepth = 32;
};

// The parsed text, or nothing with `why` set to one line: too large, nested too deep, not JSON (invalid
// UTF-8 included).
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& why, JsonLimits limits = {});

// A JSON string literal of any text: quotes, backslashes and control characters escaped, and invalid
// UTF-8 replaced by U+FFFD, so whatever a player types ends up as valid JSON.
std::string JsonString(std::string_view text);

// The member as text when it is a string, else nothing (absent, null, another type).
std::optional<std::string> StringMember(const nlohmann::json& object, const char* name);

// The text for a log line: cut to `maxChars` bytes (on a UTF-8 boundary) with " …" appended.
std::string ForLog(std::string_view text, std::size_t maxChars = 2000);

}  // namespace Corvane::Zentrio
