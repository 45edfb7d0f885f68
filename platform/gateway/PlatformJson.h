#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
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

// The integer "code" of a platform answer, or 0 when the text is not JSON or has no such code within 32 bits.
std::int32_t ResultCodeOf(std::string_view answer);
std::int32_t ResultCodeOfJson(const nlohmann::json& answer);

// A member to read as text into a field.
struct TextMember {
    const char* name;
    std::string* field;
};
// Reads each member that is there and not null into its field; false (with `why`) when one of them is not a
// text, leaving the remaining fields as they were. With numbersAsText a JSON number is read as its JSON text
// (90210 as "90210"), for answers whose servers write some texts as numbers.
bool ReadTextMembers(const nlohmann::json& object, std::initializer_list<TextMember> members,
                     std::string& why, bool numbersAsText = false);

// The text for a log line: cut to `maxChars` bytes (on a UTF-8 boundary) with " …" appended.
std::string ForLog(std::string_view text, std::size_t maxChars = 2000);

}  // namespace Corvane::Zentrio
