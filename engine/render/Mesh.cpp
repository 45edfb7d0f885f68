/*
 * Checks and stores mesh data so that the triangle indices keep naming existing vertices, which
 * RecalculateNormals relies on to index without checks of its own. Vertices therefore go in first,
 * then normals, uvs and triangles, which are measured against them. Bounds and normals are derived
 * only on request, and changes to the geometry bump the revision.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    if (normals_.size() != vertices_.size()) normals_.clear();
    if (uv_.size() != vertices_.size()) uv_.clear();
    // Runs after the new vertices are stored, because TrianglesFit measures against the current
    // count.
    if (!TrianglesFit(triangles_)) {
        Log::Error("Mesh: '" + name + "' triangles index past the new vertex count; cleared");
        triangles_.clear();
    }
    ++revision_;
}

bool Mesh::SetNormals(std::vector<Vector3> normals) {
    // An empty list is accepted and removes the normals.
    if (!normals.empty() && normals.size() != vertices_.size()) {
        Log::Error("Mesh: '" + name + "' got " + std::to_string(normals.size()) + " normals for " +
                   std::to_string(vertices_.size()) + " vertices");
        return false;
    }
    normals_ = std::move(normals);
    ++revision_;
    return true;
}

bool Mesh::SetUVs(std::vector<Vector2> uv) {
    if (!uv.empty() && uv.size() != vertices_.size()) {
        Log::Error("Mesh: '" + name + "' got " + std::to_string(uv.size()) + " uvs for " +
                   std::to_string(vertices_.size()) + " vertices");
        return false;
    }
    uv_ = std::move(uv);
    ++revision_;
    return true;
}

// With 4 vertices, {0, 1, 2} fits, {0, 1, 4} fails on the index and {0, 1} on the length. An empty
// list fits.
bool Mesh::TrianglesFit(const std::vector<int>& triangles) const {
    if (triangles.size() % 3 != 0) return false;
    const int count = vertexCount();
    return std::all_of(triangles.begin(), triangles.end(), [count](int i) { return i >= 0 && i < count; });
}

bool Mesh::SetTriangles(std::vector<int> triangles) {
    if (!TrianglesFit(triangles)) {
        Log::Error("Mesh: '" + name + "' refused " + std::to_string(triangles.size()) +
                   " triangle indices that do not fit " + std::to_string(vertices_.size()) + " vertices");
        return false;
    }
    triangles_ = std::move(triangles);
    ++revision_;
    return true;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    triangles_.clear();
    bounds_ = Bounds{};
    ++revision_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Starting at a real vertex leaves Encapsulate only to grow the box.
    bounds_ = Bounds(vertices_.front(), Vector3::zero);
    for (const Vector3& v : vertices_) bounds_.Encapsulate(v);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sums(vertices_.size(), Vector3(0, 0, 0));
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const auto a = static_cast<size_t>(triangles_[t]);
        const auto b = static_cast<size_t>(triangles_[t + 1]);
        const auto c = static_cast<size_t>(triangles_[t + 2]);
        // Triangles wind clockwise seen from their front; in this left-handed world the plain cross
        // product of the two edges points out of the front.
        const Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        // The cross product is left unnormalized: its length is twice the triangle's area, so a
        // face of area 2 pulls a shared vertex twice as hard as one of area 1.
        sums[a] = sums[a] + n;
        sums[b] = sums[b] + n;
        sums[c] = sums[c] + n;
    }
    for (Vector3& n : sums) {
        n = n.normalized();
    }
    normals_ = std::move(sums);
    ++revision_;
}

}  // namespace engine
