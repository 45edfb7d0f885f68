#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Collider;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    // The hit triangle for a mesh collider, -1 otherwise.
    int triangleIndex = -1;
    Collider* collider = nullptr;

    Transform* transform() const;
};

// A shape ray casts can hit, placed by its object's transform. Only enabled colliders on active objects
// take part; a ray that starts inside a collider does not hit it.
class Collider : public Component {
public:
    // The shape's axis-aligned bounds in the world.
    virtual Bounds bounds() const = 0;
    // The nearest hit along the ray (direction normalized) within maxDistance, filling every field but
    // collider.
    virtual bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;

    // Casts against this collider only.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Collider() override;

    // Every collider taking part, in the order they were enabled.
    static const std::vector<Collider*>& Active();
};

}  // namespace engine
