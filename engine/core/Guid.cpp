/*
 * Turns 128-bit identifiers into text and back, makes random ones and hashes them. Parsing passes
 * views of the caller's text through trimming, then removal of one enclosing pair, then digit
 * reading, and fails as a whole if any character is out of place. Reading and writing both go
 * through the bytes in array order, so text made by ToString parses back to an equal value.
 */
#include "engine/core/Guid.h"

#include <random>

namespace engine {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
// Indices in the 36-character form: 8, then 8+1+4 = 13, and so on. They must agree with the byte
// positions where ToString inserts its hyphens.
constexpr std::size_t kHyphenPositions[] = {8, 13, 18, 23};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Removes one matching pair only. Mixed pairs such as "{...)" stay in place, and spaces inside the
// pair are not trimmed, so ParseDigits rejects both.
std::string_view StripEnclosing(std::string_view text) {
    if (text.size() >= 2 &&
        ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')'))) {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

std::optional<Guid> ParseDigits(std::string_view text) {
    // Length alone picks the form: 36 is 32 digits plus four hyphens.
    const bool hyphenated = text.size() == 36;
    if (!hyphenated && text.size() != 32) return std::nullopt;
    Guid::Bytes bytes{};
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (hyphenated) {
            bool hyphenHere = false;
            for (std::size_t position : kHyphenPositions) hyphenHere = hyphenHere || position == i;
            if (hyphenHere) {
                if (text[i] != '-') return std::nullopt;
                continue;
            }
        }
        const int value = HexValue(text[i]);
        if (value < 0) return std::nullopt;
        // The first digit of a pair fills the high half: "a7" gives 0xA0, then 0xA7. nibble counts
        // digits only, so it falls behind i after each hyphen.
        bytes[nibble / 2] =
            static_cast<std::uint8_t>(bytes[nibble / 2] | (nibble % 2 == 0 ? value << 4 : value));
        ++nibble;
    }
    return Guid(bytes);
}

}  // namespace

Guid Guid::NewGuid() {
    std::random_device source;
    Bytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t word = source();
        for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    // Version 4 in the high nibble of byte 6, the RFC 4122 variant in the top bits of byte 8.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    // Keeps the low six bits and sets the top two to 10, so byte 8 ends up between 0x80 and 0xBF.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Guid(bytes);
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    return ParseDigits(StripEnclosing(Trim(text)));
}

bool Guid::TryParse(std::string_view text, Guid& out) {
    const std::optional<Guid> parsed = Parse(text);
    if (!parsed) return false;
    out = *parsed;
    return true;
}

std::string Guid::ToString() const {
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(kHexDigits[bytes_[i] >> 4]);
        text.push_back(kHexDigits[bytes_[i] & 0x0F]);
    }
    return text;
}

}  // namespace engine

std::size_t std::hash<engine::Guid>::operator()(const engine::Guid& guid) const noexcept {
    // The bytes are already random for generated ids; folding them is enough.
    std::uint64_t folded = 0;
    // Multiplication binds tighter than ^, so each byte is mixed in after the multiply, which
    // makes the result depend on byte order.
    for (std::uint8_t byte : guid.bytes()) folded = folded * 1099511628211ULL ^ byte;
    return static_cast<std::size_t>(folded);
}
