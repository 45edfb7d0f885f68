/*
 * Offers helpers that replace or shift one component of a float vector, or rearrange components
 * between two and three dimensions. They mirror the names used for integer vectors in the same
 * namespace, so the argument type decides which overload runs. Shifts work along the fixed axes,
 * except for the Relative family, which first turns the offset by a transform's rotation and is
 * defined in a source file.
 */
#pragma once

#include "engine/core/Math.h"

namespace engine {
// A declaration is enough here because the transform is only passed by reference; the source that
// reads its rotation includes the full header.
class Transform;
}

namespace support {

// Helpers on float vectors; each answers a new value and leaves its argument alone.

constexpr engine::Vector2 WithX(engine::Vector2 v, float x) {
    return {x, v.y};
}
constexpr engine::Vector2 WithY(engine::Vector2 v, float y) {
    return {v.x, y};
}
// Plain float addition, with no wrapping as in the integer version; a small step on a large value
// can vanish, as 16777216 + 1 stays 16777216.
constexpr engine::Vector2 AdjustX(engine::Vector2 v, float by) {
    return {v.x + by, v.y};
}
constexpr engine::Vector2 AdjustY(engine::Vector2 v, float by) {
    return {v.x, v.y + by};
}

// Three components named by letters, 0 meaning zero: MakeV3X0Y(v) is (x, 0, y).
constexpr engine::Vector3 MakeV3XX0(engine::Vector2 v) {
    return {v.x, v.x, 0.0f};
}
constexpr engine::Vector3 MakeV3XY0(engine::Vector2 v) {
    return {v.x, v.y, 0.0f};
}
constexpr engine::Vector3 MakeV3X0X(engine::Vector2 v) {
    return {v.x, 0.0f, v.x};
}
// Lays a flat point onto the plane where y is 0: (2, 5) becomes (2, 0, 5), and MakeV2XZ reverses
// it.
constexpr engine::Vector3 MakeV3X0Y(engine::Vector2 v) {
    return {v.x, 0.0f, v.y};
}
constexpr engine::Vector3 MakeV30XX(engine::Vector2 v) {
    return {0.0f, v.x, v.x};
}
constexpr engine::Vector3 MakeV30XY(engine::Vector2 v) {
    return {0.0f, v.x, v.y};
}
constexpr engine::Vector3 MakeV3YY0(engine::Vector2 v) {
    return {v.y, v.y, 0.0f};
}
// Swaps the two components: (2, 5) becomes (5, 2, 0).
constexpr engine::Vector3 MakeV3YX0(engine::Vector2 v) {
    return {v.y, v.x, 0.0f};
}
constexpr engine::Vector3 MakeV3Y0Y(engine::Vector2 v) {
    return {v.y, 0.0f, v.y};
}
constexpr engine::Vector3 MakeV3Y0X(engine::Vector2 v) {
    return {v.y, 0.0f, v.x};
}
constexpr engine::Vector3 MakeV30YY(engine::Vector2 v) {
    return {0.0f, v.y, v.y};
}
constexpr engine::Vector3 MakeV30YX(engine::Vector2 v) {
    return {0.0f, v.y, v.x};
}

constexpr engine::Vector3 WithX(engine::Vector3 v, float x) {
    return {x, v.y, v.z};
}
constexpr engine::Vector3 WithY(engine::Vector3 v, float y) {
    return {v.x, y, v.z};
}
constexpr engine::Vector3 WithZ(engine::Vector3 v, float z) {
    return {v.x, v.y, z};
}
constexpr engine::Vector3 AdjustX(engine::Vector3 v, float by) {
    return {v.x + by, v.y, v.z};
}
constexpr engine::Vector3 AdjustY(engine::Vector3 v, float by) {
    return {v.x, v.y + by, v.z};
}
// Moves along the z axis of the space v is given in; AdjustZRelative moves along a transform's own
// z axis.
constexpr engine::Vector3 AdjustZ(engine::Vector3 v, float by) {
    return {v.x, v.y, v.z + by};
}

// v moved by `adjustBy` expressed in the axes of `relativeTo` (its world rotation).
engine::Vector3 AdjustRelative(engine::Vector3 v, engine::Vector3 adjustBy,
                               const engine::Transform& relativeTo);
// The distance is in the units of v, as the transform's scale plays no part.
engine::Vector3 AdjustXRelative(engine::Vector3 v, float by, const engine::Transform& relativeTo);
engine::Vector3 AdjustYRelative(engine::Vector3 v, float by, const engine::Transform& relativeTo);
engine::Vector3 AdjustZRelative(engine::Vector3 v, float by, const engine::Transform& relativeTo);

constexpr engine::Vector2 MakeV2XX(engine::Vector3 v) {
    return {v.x, v.x};
}
constexpr engine::Vector2 MakeV2XY(engine::Vector3 v) {
    return {v.x, v.y};
}
// Drops the height: (2, 7, 5) becomes (2, 5).
constexpr engine::Vector2 MakeV2XZ(engine::Vector3 v) {
    return {v.x, v.z};
}
constexpr engine::Vector2 MakeV2YX(engine::Vector3 v) {
    return {v.y, v.x};
}
constexpr engine::Vector2 MakeV2YY(engine::Vector3 v) {
    return {v.y, v.y};
}
constexpr engine::Vector2 MakeV2YZ(engine::Vector3 v) {
    return {v.y, v.z};
}
constexpr engine::Vector2 MakeV2ZX(engine::Vector3 v) {
    return {v.z, v.x};
}
constexpr engine::Vector2 MakeV2ZY(engine::Vector3 v) {
    return {v.z, v.y};
}
// Repeats one component, so x and y of v are lost.
constexpr engine::Vector2 MakeV2ZZ(engine::Vector3 v) {
    return {v.z, v.z};
}

}  // namespace support
