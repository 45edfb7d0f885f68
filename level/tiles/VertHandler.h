#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshFilter.h"

namespace level {

// Builds one block of a tile (ground, programming or highlight) from the 24 vertices of a level tile,
// in the stored vertex order (faces bottom, left, front, back, right, top, four vertices each). In the
// authoring mode it also puts a grab handle on every vertex.
class VertHandler : public engine::Component {
public:
    // Settings of the authoring mode (stored, not read while playing).
    float length = 1.0f;
    float width = 1.0f;
    float height = 1.0f;

    engine::Ref<engine::MeshFilter> meshFilter;
    std::vector<engine::Vector3> verts;
    bool meshGenerated = false;

    // Authoring state: a handle per vertex, the top corners by name.
    std::vector<engine::Ref<engine::Transform>> handles;
    std::vector<engine::Ref<engine::GameObject>> topBackHandles;
    std::vector<engine::Ref<engine::GameObject>> topLeftHandles;
    std::vector<engine::Ref<engine::GameObject>> topRightHandles;
    std::vector<engine::Ref<engine::GameObject>> topFrontHandles;
    bool handlesGenerated = false;

    // The undeformed block on the object's mesh filter (made when missing).
    void BuildBasicBlock();
    // The block shaped by `newVerts` (24 entries; anything else keeps the undeformed block, logged), with a
    // convex mesh collider over it.
    void InitializeForPlaying(const std::vector<engine::Vector3>& newVerts);

    void InitializeForEditing();
    void InitializeForEditing(const std::vector<engine::Vector3>& newVerts);
    // Handles back into the mesh: each handle's local position becomes its vertex.
    void UpdateVerts();
    void ClearHandles();

    // The 24 vertices of the undeformed block.
    static const std::vector<engine::Vector3>& BasicVerts();

private:
    void ApplyVerts(const std::vector<engine::Vector3>& newVerts);
    void GenerateHandles();
    engine::MeshFilter& Filter();
};

}  // namespace level
