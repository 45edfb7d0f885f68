#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box in the object's own space: centre and size, turned and scaled with the object.
class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size{1.0f, 1.0f, 1.0f};

    Bounds bounds() const override;
    bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

}  // namespace engine
