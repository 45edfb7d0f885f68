#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

// Ray casts against every enabled collider on an active object whose layer is in the mask.
class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr unsigned kAllLayers = 0xFFFFFFFFu;
    // Every layer but "Ignore Raycast".
    static constexpr unsigned kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

    // The nearest hit within maxDistance; false (hit untouched) when there is none. A zero direction hits
    // nothing.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        unsigned layerMask = kDefaultRaycastLayers);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                        unsigned layerMask = kDefaultRaycastLayers);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, unsigned layerMask = kDefaultRaycastLayers);
    // Every hit, nearest first (one per collider).
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              unsigned layerMask = kDefaultRaycastLayers);
};

}  // namespace engine
