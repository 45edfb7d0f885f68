/*
 * Guards and reads JSON that comes from outside. ParseJsonText checks size, then nesting, and only
 * then lets the library build a document; the other readers work on such a document and report odd
 * input through return values. ResultCodeOf joins both steps, while JsonString and ForLog prepare
 * text for output.
 */
#include "platform/gateway/PlatformJson.h"

#include <algorithm>
#include <climits>

#include <nlohmann/json.hpp>

namespace Corvane::Zentrio {

namespace {

// Deepest bracket nesting outside strings; stops counting once past the limit.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // Skips exactly one character after a backslash, so an escaped quote does not end the
            // string, while a quote after two backslashes does.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if (c == '}' || c == ']') {
            // A stray closing bracket can take the depth below zero, but the parser rejects such
            // text anyway.
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& why, JsonLimits limits) {
    if (text.size() > limits.maxBytes) {
        why = "answer of " + std::to_string(text.size()) + " bytes is larger than " +
              std::to_string(limits.maxBytes);
        return std::nullopt;
    }
    if (NestingDepth(text, limits.maxDepth) > limits.maxDepth) {
        why = "nested deeper than " + std::to_string(limits.maxDepth) + " levels";
        return std::nullopt;
    }
    // The last argument turns exceptions off; bad text comes back as a discarded value instead.
    nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) {
        why = "not JSON";
        return std::nullopt;
    }
    return parsed;
}

std::string JsonString(std::string_view text) {
    // The replace handler matters: by default dump throws on invalid UTF-8.
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<std::string> StringMember(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(name);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::int32_t ResultCodeOf(std::string_view answer) {
    std::string why;
    auto parsed = answer.empty() ? std::nullopt : ParseJsonText(answer, why);
    return parsed ? ResultCodeOfJson(*parsed) : 0;
}

std::int32_t ResultCodeOfJson(const nlohmann::json& answer) {
    if (!answer.is_object()) return 0;
    auto code = answer.find("code");
    if (code == answer.end() || !code->is_number_integer()) return 0;
    // The parser stores non-negative integers as unsigned, so each kind is range-checked in its
    // own type. A bare cast would turn 4294977796 into 10500, a real code; here it gives 0.
    if (code->is_number_unsigned()) {
        const auto value = code->get<std::uint64_t>();
        return value > static_cast<std::uint64_t>(INT32_MAX) ? 0 : static_cast<std::int32_t>(value);
    }
    const auto value = code->get<std::int64_t>();
    return (value < INT32_MIN || value > INT32_MAX) ? 0 : static_cast<std::int32_t>(value);
}

bool ReadTextMembers(const nlohmann::json& object, std::initializer_list<TextMember> members,
                     std::string& why, bool numbersAsText) {
    for (const TextMember& member : members) {
        auto it = object.find(member.name);
        // The field keeps its earlier value, so callers can set defaults beforehand.
        if (it == object.end() || it->is_null()) continue;
        if (numbersAsText && it->is_number()) {
            *member.field = it->dump();
            continue;
        }
        if (!it->is_string()) {
            // Fields read before this member keep their new values.
            why = std::string("\"") + member.name + "\" is not a text";
            return false;
        }
        *member.field = it->get<std::string>();
    }
    return true;
}

std::string ForLog(std::string_view text, std::size_t maxChars) {
    if (text.size() <= maxChars) return std::string(text);
    // Steps back while the first byte cut off is a UTF-8 continuation byte. For "abcéd" with
    // maxChars 4, byte 4 is the second half of "é", so the cut moves to 3 and leaves "abc". The
    // mark is added on top of maxChars.
    std::size_t cut = maxChars;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u) --cut;
    return std::string(text.substr(0, cut)) + " …";
}

}  // namespace Corvane::Zentrio
