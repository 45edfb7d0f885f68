/*
 * Holds the box math that the colliders share: world bounds of a transformed box, and two ray
 * tests built on one slab routine. That routine cuts the ray to the stretch between each pair of
 * faces in turn; the tests differ in how they treat a start inside the box.
 */
#include "engine/physics/ShapeMath.h"

namespace engine::physics_detail {

Bounds TransformBounds(const Matrix4x4& localToWorld, const Bounds& local) {
    const Vector3 lo = local.min();
    const Vector3 hi = local.max();
    Bounds world(localToWorld.MultiplyPoint3x4(lo), Vector3::zero);
    for (int corner = 1; corner < 8; ++corner) {
        // Each bit of corner picks hi or lo on one axis: 5 is binary 101, giving (hi.x, lo.y,
        // hi.z). Corner 0 already seeds the box above.
        const Vector3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
        world.Encapsulate(localToWorld.MultiplyPoint3x4(p));
    }
    return world;
}

namespace {
// The slab interval of the ray inside the box; false when the slabs do not overlap.
bool Slabs(Vector3 origin, Vector3 direction, const Bounds& box, float& tEnter, float& tExit, int& axis,
           float& side) {
    tEnter = -Mathf::Infinity;
    tExit = Mathf::Infinity;
    const Vector3 lo = box.min();
    const Vector3 hi = box.max();
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces would divide by almost zero; it either lies between them,
        // leaving the interval as it is, or misses.
        if (std::fabs(direction[i]) < 1e-12f) {
            if (origin[i] < lo[i] || origin[i] > hi[i]) return false;
            continue;
        }
        const float inv = 1.0f / direction[i];
        float t0 = (lo[i] - origin[i]) * inv;
        float t1 = (hi[i] - origin[i]) * inv;
        float entrySide = -1.0f;
        // With faces at -1 and 1, a ray from 5 along -1 gives t0 = 6 and t1 = 4; swapped, it
        // enters at 4 through the +1 side.
        if (t0 > t1) {
            std::swap(t0, t1);
            entrySide = 1.0f;
        }
        if (t0 > tEnter) {
            tEnter = t0;
            axis = i;
            side = entrySide;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    return true;
}
}  // namespace

bool RayEntersBox(Vector3 origin, Vector3 direction, const Bounds& box, float& t, int& axis, float& side) {
    float tEnter = 0.0f;
    float tExit = 0.0f;
    axis = 0;
    side = -1.0f;
    if (!Slabs(origin, direction, box, tEnter, tExit, axis, side)) return false;
    // Negative when the ray starts inside or the box lies behind it; a start exactly on the entry
    // face still counts, with t = 0.
    if (tEnter < 0.0f) return false;
    t = tEnter;
    return true;
}

bool RayTouchesBox(Vector3 origin, Vector3 direction, const Bounds& box, float maxT) {
    float tEnter = 0.0f;
    float tExit = 0.0f;
    int axis = 0;
    float side = 0.0f;
    if (!Slabs(origin, direction, box, tEnter, tExit, axis, side)) return false;
    // Rejects a box wholly behind the origin or beyond maxT.
    return tExit >= 0.0f && tEnter <= maxT;
}

}  // namespace engine::physics_detail
