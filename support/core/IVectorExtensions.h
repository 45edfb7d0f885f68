/*
 * Offers small helpers that replace or shift one component of an integer vector, rearrange
 * components between two and three dimensions, and convert to float vectors or text. The overloads
 * for both sizes share names, so the argument type selects the version. Most are constexpr and
 * defined here; lengths and text are compiled separately.
 */
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "support/core/IVector.h"

namespace support {

// Helpers on integer vectors; each answers a new value and leaves its argument alone.

constexpr IVector2 WithX(IVector2 v, int32_t x) {
    return {x, v.y};
}
constexpr IVector2 WithY(IVector2 v, int32_t y) {
    return {v.x, y};
}
// Goes through operator+, so a shift past the 32-bit range wraps: 2147483647 adjusted by 1 gives
// -2147483648.
constexpr IVector2 AdjustX(IVector2 v, int32_t by) {
    return v + IVector2(by, 0);
}
constexpr IVector2 AdjustY(IVector2 v, int32_t by) {
    return v + IVector2(0, by);
}

// Three components named by letters, 0 meaning zero: MakeV3X0Y(v) is (x, 0, y).
constexpr IVector3 MakeV3XX0(IVector2 v) {
    return {v.x, v.x, 0};
}
constexpr IVector3 MakeV3XY0(IVector2 v) {
    return {v.x, v.y, 0};
}
constexpr IVector3 MakeV3X0X(IVector2 v) {
    return {v.x, 0, v.x};
}
// MakeV2XZ undoes this: (2, 5) becomes (2, 0, 5) and then (2, 5) again.
constexpr IVector3 MakeV3X0Y(IVector2 v) {
    return {v.x, 0, v.y};
}
constexpr IVector3 MakeV30XX(IVector2 v) {
    return {0, v.x, v.x};
}
constexpr IVector3 MakeV30XY(IVector2 v) {
    return {0, v.x, v.y};
}
constexpr IVector3 MakeV3YY0(IVector2 v) {
    return {v.y, v.y, 0};
}
constexpr IVector3 MakeV3YX0(IVector2 v) {
    return {v.y, v.x, 0};
}
constexpr IVector3 MakeV3Y0Y(IVector2 v) {
    return {v.y, 0, v.y};
}
// Swaps while spreading out: (2, 5) becomes (5, 0, 2), which MakeV2ZX turns back into (2, 5).
constexpr IVector3 MakeV3Y0X(IVector2 v) {
    return {v.y, 0, v.x};
}
constexpr IVector3 MakeV30YY(IVector2 v) {
    return {0, v.y, v.y};
}
constexpr IVector3 MakeV30YX(IVector2 v) {
    return {0, v.y, v.x};
}

// Length as a float; exact for every 32-bit component (no integer overflow in the squares).
float magnitude(IVector2 v);
// A float holds integers exactly up to 16777216; beyond that a component may be rounded, as
// 16777217 becomes 16777216.
constexpr engine::Vector2 MakeVector2(IVector2 v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}
// "(x, y)"
std::string toString(IVector2 v);

constexpr IVector3 WithX(IVector3 v, int32_t x) {
    return {x, v.y, v.z};
}
constexpr IVector3 WithY(IVector3 v, int32_t y) {
    return {v.x, y, v.z};
}
constexpr IVector3 WithZ(IVector3 v, int32_t z) {
    return {v.x, v.y, z};
}
constexpr IVector3 AdjustX(IVector3 v, int32_t by) {
    return v + IVector3(by, 0, 0);
}
constexpr IVector3 AdjustY(IVector3 v, int32_t by) {
    return v + IVector3(0, by, 0);
}
// Exists for three components only; x and y have 0 added and stay as they were.
constexpr IVector3 AdjustZ(IVector3 v, int32_t by) {
    return v + IVector3(0, 0, by);
}

// The letters name the source components in output order, and a component not named is dropped.
constexpr IVector2 MakeV2XX(IVector3 v) {
    return {v.x, v.x};
}
constexpr IVector2 MakeV2XY(IVector3 v) {
    return {v.x, v.y};
}
constexpr IVector2 MakeV2XZ(IVector3 v) {
    return {v.x, v.z};
}
constexpr IVector2 MakeV2YX(IVector3 v) {
    return {v.y, v.x};
}
constexpr IVector2 MakeV2YY(IVector3 v) {
    return {v.y, v.y};
}
constexpr IVector2 MakeV2YZ(IVector3 v) {
    return {v.y, v.z};
}
constexpr IVector2 MakeV2ZX(IVector3 v) {
    return {v.z, v.x};
}
constexpr IVector2 MakeV2ZY(IVector3 v) {
    return {v.z, v.y};
}
constexpr IVector2 MakeV2ZZ(IVector3 v) {
    return {v.z, v.z};
}

float magnitude(IVector3 v);
// Rounds large components in the same way as MakeVector2.
constexpr engine::Vector3 MakeVector3(IVector3 v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}
// "(x, y, z)"
std::string toString(IVector3 v);

}  // namespace support
