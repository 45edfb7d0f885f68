/*
 * Casts a ray against a turned and scaled box by moving the ray into the object's space, where the
 * box is axis-aligned, then carrying the normal back.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"
#include "engine/physics/ShapeMath.h"

namespace engine {

Bounds BoxCollider::bounds() const {
    return physics_detail::TransformBounds(transform().localToWorldMatrix(), Bounds(center, size));
}

bool BoxCollider::RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Matrix4x4 toWorld = transform().localToWorldMatrix();
    const Matrix4x4 toLocal = toWorld.inverse();
    // Distances along the local ray equal world distances because the world direction has unit length.
    const Vector3 origin = toLocal.MultiplyPoint3x4(ray.origin);
    // Left unnormalized on purpose: under a scale of 2 a unit direction becomes 0.5 long, so a
    // local gap of 2 gives t = 4, the world distance.
    const Vector3 direction = toLocal.MultiplyVector(ray.direction);
    float t = 0.0f;
    int axis = 0;
    float side = 0.0f;
    // A negative size would put min above max, which the slab test cannot take.
    const Bounds box(center, Vector3(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)));
    if (!physics_detail::RayEntersBox(origin, direction, box, t, axis, side) || t > maxDistance) return false;
    Vector3 localNormal;
    localNormal[axis] = side;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = toLocal.transpose().MultiplyVector(localNormal).normalized();
    hit.triangleIndex = -1;
    return true;
}

}  // namespace engine
