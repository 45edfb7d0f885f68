#pragma once

#include "engine/core/Math.h"

namespace engine::physics_detail {

// The world bounds of a box given in an object's space.
Bounds TransformBounds(const Matrix4x4& localToWorld, const Bounds& local);

// Entry distance of a ray (any direction length) into an axis-aligned box, and the axis it enters through
// (0 x, 1 y, 2 z) with the side (-1 or +1). False when it misses or starts inside.
bool RayEntersBox(Vector3 origin, Vector3 direction, const Bounds& box, float& t, int& axis, float& side);

// Like Bounds::IntersectRay but also true when the ray starts inside; tEnter may then be negative.
bool RayTouchesBox(Vector3 origin, Vector3 direction, const Bounds& box, float maxT);

}  // namespace engine::physics_detail
