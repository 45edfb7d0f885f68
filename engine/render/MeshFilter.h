#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
public:
    // The object's own mesh: a shared mesh is copied on first use so that changing it leaves its
    // other users alone; with no mesh at all an empty one is made. Never null.
    std::shared_ptr<Mesh> mesh();
    // Makes `mesh` the object's own mesh (no copy is made later).
    void SetMesh(std::shared_ptr<Mesh> mesh);

    // The mesh as set, without copying; may be null.
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

private:
    std::shared_ptr<Mesh> mesh_;
    bool owned_ = false;
};

}  // namespace engine
