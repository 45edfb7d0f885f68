#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A 128-bit identifier. The default value is all zero (Guid::Empty).
class Guid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    constexpr Guid() = default;
    constexpr explicit Guid(const Bytes& bytes) : bytes_(bytes) {}

    static const Guid Empty;

    // A fresh random (version 4) identifier from the operating system's random source.
    static Guid NewGuid();

    // Accepts 32 hex digits in either case, plain or hyphenated 8-4-4-4-12, optionally inside
    // braces or parentheses, with surrounding whitespace ignored. Anything else gives nullopt.
    static std::optional<Guid> Parse(std::string_view text);
    // Like Parse; leaves `out` untouched on failure.
    static bool TryParse(std::string_view text, Guid& out);

    // Always 36 characters: lower-case hex digits grouped 8-4-4-4-12 with hyphens.
    std::string ToString() const;

    constexpr bool IsEmpty() const { return bytes_ == Bytes{}; }
    constexpr const Bytes& bytes() const { return bytes_; }

    friend constexpr bool operator==(const Guid&, const Guid&) = default;
    friend constexpr auto operator<=>(const Guid&, const Guid&) = default;

private:
    Bytes bytes_{};
};

inline constexpr Guid Guid::Empty{};

}  // namespace engine

template <>
struct std::hash<engine::Guid> {
    std::size_t operator()(const engine::Guid& guid) const noexcept;
};
