/*
 * Answers scene-wide ray casts by walking the active colliders, skipping those outside the layer
 * mask and asking the rest for their own nearest hit. The single-hit cast shortens its reach as it
 * finds closer hits, while RaycastAll collects one hit per collider and sorts them. The other
 * overloads forward to the single-hit cast.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
bool InMask(const Collider& collider, unsigned layerMask) {
    const int layer = collider.gameObject().layer;
    // The range check comes first because shifting a 32-bit value by 32 or more, or by a negative
    // count, is undefined.
    return layer >= 0 && layer < 32 && (layerMask & (1u << static_cast<unsigned>(layer))) != 0;
}

bool Usable(const Ray& ray, float maxDistance) {
    // A unit direction has squared length 1 and a zero one 0, so 0.5 tells them apart despite
    // rounding; NaN fails too.
    return ray.direction.sqrMagnitude() > 0.5f && maxDistance >= 0.0f;
}
}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, unsigned layerMask) {
    std::vector<RaycastHit> hits;
    if (!Usable(ray, maxDistance)) return hits;
    // A copy: nothing a cast does may change the list, but a caller's collider list must not be walked live.
    const std::vector<Collider*> colliders = Collider::Active();
    for (Collider* collider : colliders) {
        if (!InMask(*collider, layerMask)) continue;
        RaycastHit hit;
        if (collider->Raycast(ray, hit, maxDistance)) hits.push_back(hit);
    }
    // Stable, so hits at equal distance stay in the order their colliders were enabled.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, unsigned layerMask) {
    if (!Usable(ray, maxDistance)) return false;
    bool found = false;
    float best = maxDistance;
    for (Collider* collider : Collider::Active()) {
        if (!InMask(*collider, layerMask)) continue;
        RaycastHit candidate;
        // Passing best as the limit lets shapes give up early. The !found case accepts a first hit
        // exactly at maxDistance; after that only a strictly nearer one replaces it, so ties go to
        // the collider enabled first.
        if (collider->Raycast(ray, candidate, best) && (!found || candidate.distance < best)) {
            best = candidate.distance;
            hit = candidate;
            found = true;
        }
    }
    return found;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, unsigned layerMask) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      unsigned layerMask) {
    if (direction.sqrMagnitude() < 1e-12f) return false;
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask);
}

}  // namespace engine
