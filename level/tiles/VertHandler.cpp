/*
 * Builds a 24-vertex block mesh and reshapes it from stored vertices or from draggable handles.
 * Both modes start with BuildBasicBlock, which supplies the faces and texture coordinates;
 * ApplyVerts then only moves vertices. Playing mode ends with a convex collider, while editing
 * mode adds one handle per vertex, which UpdateVerts reads back. The link between handles, verts
 * and mesh is the shared index, so their order must not change.
 */
#include "level/tiles/VertHandler.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

namespace level {

namespace {
using engine::Vector2;
using engine::Vector3;

constexpr int kVertexCount = 24;

// The corner group of a vertex by the quadrant of its local x and z.
const char* CornerName(const Vector3& v) {
    // Zero counts as positive, so a vertex at x 0 and z 0 belongs to "Front".
    if (v.x < 0.0f) return v.z < 0.0f ? "Back" : "Left";
    return v.z < 0.0f ? "Right" : "Front";
}
}  // namespace

// Each of the eight corners appears three times, once per face that meets there, so that every
// face can have its own normals and texture coordinates.
const std::vector<Vector3>& VertHandler::BasicVerts() {
    static const std::vector<Vector3> verts = [] {
        const Vector3 p0{-0.5f, -0.5f, 0.5f}, p1{0.5f, -0.5f, 0.5f}, p2{0.5f, -0.5f, -0.5f},
            p3{-0.5f, -0.5f, -0.5f}, p4{-0.5f, 0.5f, 0.5f}, p5{0.5f, 0.5f, 0.5f}, p6{0.5f, 0.5f, -0.5f},
            p7{-0.5f, 0.5f, -0.5f};
        return std::vector<Vector3>{p0, p1, p2, p3, p7, p4, p0, p3, p4, p5, p1, p0,
                                    p6, p7, p3, p2, p5, p6, p2, p1, p7, p6, p5, p4};
    }();
    return verts;
}

// Finds or adds the mesh filter on first use and keeps it in meshFilter for later calls.
engine::MeshFilter& VertHandler::Filter() {
    if (!meshFilter) {
        engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
        if (filter == nullptr) filter = gameObject().AddComponent<engine::MeshFilter>();
        meshFilter = filter;
    }
    return *meshFilter;
}

void VertHandler::BuildBasicBlock() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = gameObject().name;
    mesh->SetVertices(BasicVerts());
    static const Vector3 faceNormals[6] = {Vector3::down, Vector3::left,  Vector3::forward,
                                           Vector3::back, Vector3::right, Vector3::up};
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    normals.reserve(kVertexCount);
    uv.reserve(kVertexCount);
    triangles.reserve(36);
    for (int face = 0; face < 6; ++face) {
        for (int i = 0; i < 4; ++i) normals.push_back(faceNormals[face]);
        uv.insert(uv.end(),
                  {Vector2{1.0f, 1.0f}, Vector2{0.0f, 1.0f}, Vector2{0.0f, 0.0f}, Vector2{1.0f, 0.0f}});
        const int f = 4 * face;
        // Two triangles share the diagonal between the face's second and fourth vertices. For the
        // top face f is 20, giving 23, 21, 20 and 23, 22, 21.
        triangles.insert(triangles.end(), {f + 3, f + 1, f, f + 3, f + 2, f + 1});
    }
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateBounds();
    Filter().SetMesh(std::move(mesh));
    verts = BasicVerts();
    meshGenerated = true;
}

// A list of the wrong size changes neither verts nor the mesh. Before a mesh exists, a valid list
// is only stored.
void VertHandler::ApplyVerts(const std::vector<Vector3>& newVerts) {
    if (newVerts.size() != kVertexCount) {
        engine::Log::Warning("Level: a ground block of '" + gameObject().name + "' has " +
                             std::to_string(newVerts.size()) + " vertices, not 24; it keeps its plain shape");
        return;
    }
    verts = newVerts;
    if (!meshGenerated) return;
    const std::shared_ptr<engine::Mesh> mesh = Filter().mesh();
    mesh->SetVertices(verts);
    mesh->RecalculateBounds();
    // Moved vertices can tilt the faces, so the axis-aligned normals of the plain block no longer
    // fit.
    mesh->RecalculateNormals();
}

void VertHandler::InitializeForPlaying(const std::vector<Vector3>& newVerts) {
    BuildBasicBlock();
    ApplyVerts(newVerts);
    auto* collider = GetComponent<engine::MeshCollider>();
    if (collider == nullptr) collider = gameObject().AddComponent<engine::MeshCollider>();
    collider->convex = true;
    // The collider receives the mesh after ApplyVerts, so it is given the final shape.
    collider->SetSharedMesh(Filter().mesh());
}

void VertHandler::InitializeForEditing() {
    BuildBasicBlock();
    GenerateHandles();
}

// Unlike playing mode, this leaves the collider's convex setting alone and makes sure that the
// collider is enabled.
void VertHandler::InitializeForEditing(const std::vector<Vector3>& newVerts) {
    BuildBasicBlock();
    ApplyVerts(newVerts);
    GenerateHandles();
    auto* collider = GetComponent<engine::MeshCollider>();
    if (collider == nullptr) collider = gameObject().AddComponent<engine::MeshCollider>();
    collider->SetSharedMesh(Filter().mesh());
    collider->SetEnabled(true);
}

void VertHandler::GenerateHandles() {
    if (!meshGenerated) BuildBasicBlock();
    ClearHandles();
    topBackHandles.clear();
    topLeftHandles.clear();
    topRightHandles.clear();
    topFrontHandles.clear();
    // Reads the vertices back from the mesh so that handle i matches mesh vertex i.
    verts = Filter().mesh()->vertices();
    for (const Vector3& vertex : verts) {
        // Top and bottom are told apart by the sign of the local y, so a top vertex pulled down to
        // 0 or below is named and treated as a bottom one. On the plain block 12 handles are top
        // ones, three in each corner group.
        const bool top = vertex.y > 0.0f;
        const std::string corner = CornerName(vertex);
        engine::GameObject* handle = engine::GameObject::Create(top ? "Top" + corner : "Bottom" + corner);
        handle->tag = "handle";
        handle->AddComponent<engine::BoxCollider>([](engine::BoxCollider& box) {
            box.size = Vector3{0.01f, 0.01f, 0.01f};
        });
        // Placed in world space and then parented with its world position kept, the handle ends up
        // with a local position equal to its vertex, which is what UpdateVerts reads.
        handle->transform().SetPosition(transform().TransformPoint(vertex));
        handle->transform().SetParent(&transform(), true);
        if (top) {
            auto& group = corner == "Back"    ? topBackHandles
                          : corner == "Left"  ? topLeftHandles
                          : corner == "Front" ? topFrontHandles
                                              : topRightHandles;
            group.push_back(handle->ref());
        }
        handles.push_back(&handle->transform());
    }
    handlesGenerated = true;
}

void VertHandler::UpdateVerts() {
    if (handles.empty() || !meshGenerated) return;
    for (std::size_t i = 0; i < handles.size() && i < verts.size(); ++i) {
        // A handle that no longer exists leaves its vertex where it was.
        if (handles[i]) verts[i] = handles[i]->localPosition();
    }
    const std::shared_ptr<engine::Mesh> mesh = Filter().mesh();
    mesh->SetVertices(verts);
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    if (auto* collider = GetComponent<engine::MeshCollider>()) collider->SetSharedMesh(mesh);
}

void VertHandler::ClearHandles() {
    for (const engine::Ref<engine::Transform>& handle : handles) {
        // The second test keeps the block's own object from being destroyed if its transform is in
        // the list.
        if (handle && &handle->gameObject() != &gameObject()) engine::DestroyImmediate(&handle->gameObject());
    }
    handles.clear();
    handlesGenerated = false;
}

}  // namespace level
