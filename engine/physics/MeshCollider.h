#pragma once

#include <cstdint>
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace engine {

// The triangles of a mesh, placed by the object's transform. Rays hit the front side of triangles only
// (the side their winding faces), so a ray from inside a closed mesh leaves it without a hit. When no mesh
// is set, Awake takes the MeshFilter's on the same object. A convex collider is cast against the same
// triangles: for the closed convex blocks of the game that is the same shape.
class MeshCollider : public Collider {
public:
    bool convex = false;

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    void Awake() override;
    Bounds bounds() const override;
    bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;

private:
    const Bounds& LocalBounds() const;

    std::shared_ptr<Mesh> mesh_;
    mutable Bounds localBounds_;
    mutable std::uint64_t boundsRevision_ = UINT64_MAX;
    mutable const Mesh* boundsMesh_ = nullptr;
};

}  // namespace engine
