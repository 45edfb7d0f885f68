/*
 * Provides two- and three-component integer vectors that can be computed with, compared and used
 * as hash keys. Arithmetic is carried out per component in 64 bits and then narrowed by one shared
 * helper, so results wrap instead of overflowing, also in constant expressions. Increments are
 * built on addition and subtraction and inherit that wrapping. Hashed containers have two routes:
 * the comparer structs, passed explicitly as both hash and equality, or the std::hash
 * specializations, which are picked up by default and rest on GetHashCode.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/Assert.h"

namespace support {

namespace detail {
// Integer vectors wrap on overflow, the way unchecked 32-bit arithmetic does, instead of
// leaving the result undefined.
constexpr int32_t Wrap(int64_t value) {
    // Keeps the low 32 bits and rereads them as signed: 2147483647 + 1 arrives as 2147483648 and
    // leaves as -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}
// Widening before the division keeps the one overflowing quotient defined: -2147483648 / -1 is
// 2147483648 in 64 bits, which wraps back to -2147483648. Truncation means -7 / 2 gives -3, not
// -4.
constexpr int32_t Divide(int32_t value, int32_t divisor) {
    WUMPETS_ASSERT(divisor != 0);
    return Wrap(static_cast<int64_t>(value) / divisor);  // truncates toward zero
}
}  // namespace detail

struct IVector2 {
    int32_t x = 0;
    int32_t y = 0;

    constexpr IVector2() = default;
    // Explicit, so a plain integer never turns into a vector silently; the increment operators use
    // it to build (1, 1).
    constexpr explicit IVector2(int32_t all) : x(all), y(all) {}
    constexpr IVector2(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    static constexpr IVector2 zero() { return {}; }

    friend constexpr IVector2 operator+(IVector2 a, IVector2 b) {
        return {detail::Wrap(int64_t{a.x} + b.x), detail::Wrap(int64_t{a.y} + b.y)};
    }
    friend constexpr IVector2 operator-(IVector2 a, IVector2 b) {
        return {detail::Wrap(int64_t{a.x} - b.x), detail::Wrap(int64_t{a.y} - b.y)};
    }
    // The product of two 32-bit values always fits in 64 bits, so nothing is lost before Wrap
    // takes the low half.
    friend constexpr IVector2 operator*(IVector2 v, int32_t k) {
        return {detail::Wrap(int64_t{v.x} * k), detail::Wrap(int64_t{v.y} * k)};
    }
    // The divisor must not be 0.
    friend constexpr IVector2 operator/(IVector2 v, int32_t k) {
        return {detail::Divide(v.x, k), detail::Divide(v.y, k)};
    }
    // Steps both components at once: (2, 5) becomes (3, 6), and a component at the 32-bit maximum
    // wraps to the minimum.
    constexpr IVector2& operator++() { return *this = *this + IVector2(1); }
    constexpr IVector2& operator--() { return *this = *this - IVector2(1); }
    // The copy is taken before stepping, because the postfix form must answer the old value.
    constexpr IVector2 operator++(int) {
        IVector2 before = *this;
        ++*this;
        return before;
    }
    constexpr IVector2 operator--(int) {
        IVector2 before = *this;
        --*this;
        return before;
    }

    friend constexpr bool operator==(IVector2 a, IVector2 b) = default;
    constexpr bool Equals(IVector2 other) const { return *this == other; }
    // 7x + y + 637, wrapping like 32-bit arithmetic.
    constexpr int32_t GetHashCode() const { return detail::Wrap(7 * int64_t{x} + y + 637); }
};

struct IVector3 {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;

    constexpr IVector3() = default;
    constexpr explicit IVector3(int32_t all) : x(all), y(all), z(all) {}
    // z is not listed and so keeps its default member value of 0.
    constexpr IVector3(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    constexpr IVector3(int32_t x_, int32_t y_, int32_t z_) : x(x_), y(y_), z(z_) {}

    static constexpr IVector3 zero() { return {}; }

    friend constexpr IVector3 operator+(IVector3 a, IVector3 b) {
        return {detail::Wrap(int64_t{a.x} + b.x), detail::Wrap(int64_t{a.y} + b.y),
                detail::Wrap(int64_t{a.z} + b.z)};
    }
    friend constexpr IVector3 operator-(IVector3 a, IVector3 b) {
        return {detail::Wrap(int64_t{a.x} - b.x), detail::Wrap(int64_t{a.y} - b.y),
                detail::Wrap(int64_t{a.z} - b.z)};
    }
    friend constexpr IVector3 operator*(IVector3 v, int32_t k) {
        return {detail::Wrap(int64_t{v.x} * k), detail::Wrap(int64_t{v.y} * k),
                detail::Wrap(int64_t{v.z} * k)};
    }
    // The divisor must not be 0.
    friend constexpr IVector3 operator/(IVector3 v, int32_t k) {
        return {detail::Divide(v.x, k), detail::Divide(v.y, k), detail::Divide(v.z, k)};
    }
    // Moves all three components by one, with the same wrapping as operator+.
    constexpr IVector3& operator++() { return *this = *this + IVector3(1); }
    constexpr IVector3& operator--() { return *this = *this - IVector3(1); }
    constexpr IVector3 operator++(int) {
        IVector3 before = *this;
        ++*this;
        return before;
    }
    constexpr IVector3 operator--(int) {
        IVector3 before = *this;
        --*this;
        return before;
    }

    friend constexpr bool operator==(IVector3 a, IVector3 b) = default;
    constexpr bool Equals(IVector3 other) const { return *this == other; }
    // 49x + 7y + z + 4459, wrapping like 32-bit arithmetic.
    constexpr int32_t GetHashCode() const {
        // Equals folding h * 7 + component over x, y and z from a start of 13: for (1, 2, 3) that
        // runs 92, 646, 4525. The 64-bit literals and casts keep the sum from overflowing before
        // Wrap.
        return detail::Wrap(49 * int64_t{x} + 7 * int64_t{y} + z + 4459);
    }
};

// Equality and hash for hashed collections; serves as both the Hash and the KeyEqual argument:
// std::unordered_map<IVector2, T, IVector2Comp, IVector2Comp>.
struct IVector2Comp {
    constexpr bool operator()(IVector2 a, IVector2 b) const { return a == b; }
    constexpr std::size_t operator()(IVector2 v) const {
        // The cast through uint32_t stops a negative result from being sign-extended. Order does
        // not count in an exclusive or: (3, 5) and (5, 3) both hash to 6, and the equality
        // overload tells them apart.
        return static_cast<std::size_t>(static_cast<uint32_t>(v.x ^ v.y));
    }
};

// The three-component counterpart, passed twice to a hashed container in the same way.
struct IVector3Comp {
    constexpr bool operator()(IVector3 a, IVector3 b) const { return a == b; }
    constexpr std::size_t operator()(IVector3 v) const {
        return static_cast<std::size_t>(static_cast<uint32_t>(v.x ^ v.y ^ v.z));
    }
};

}  // namespace support

// Must agree with operator==: equal vectors give equal hash codes because both read just x and y.
// Its values differ from those of IVector2Comp.
template <>
struct std::hash<support::IVector2> {
    std::size_t operator()(support::IVector2 v) const {
        return static_cast<std::size_t>(static_cast<uint32_t>(v.GetHashCode()));
    }
};

template <>
struct std::hash<support::IVector3> {
    std::size_t operator()(support::IVector3 v) const {
        return static_cast<std::size_t>(static_cast<uint32_t>(v.GetHashCode()));
    }
};
