#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Triangle geometry: vertices with optional per-vertex normals and texture coordinates, and a list of
// vertex indices, three per triangle. Handed around as std::shared_ptr<Mesh>.
class Mesh {
public:
    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<int>& triangles() const { return triangles_; }

    // Vertices may change count; normals and uvs of another count are then dropped, and triangles that
    // index past the new end are refused (logged) and cleared.
    void SetVertices(std::vector<Vector3> vertices);
    // Refused with a logged error unless empty or one per vertex.
    bool SetNormals(std::vector<Vector3> normals);
    bool SetUVs(std::vector<Vector2> uv);
    // Refused with a logged error unless a multiple of three indices, each naming a vertex.
    bool SetTriangles(std::vector<int> triangles);
    void Clear();

    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // Bounds as of the last RecalculateBounds (SetVertices does not move them).
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Smooth normals: each vertex gets the normalized sum of the (area-weighted) normals of its
    // triangles; vertices shared by no triangle get (0, 0, 0). Meshes whose faces have their own
    // vertices thus get flat faces.
    void RecalculateNormals();

    // Bumped by every change, so a renderer knows when to upload again.
    std::uint64_t revision() const { return revision_; }

private:
    bool TrianglesFit(const std::vector<int>& triangles) const;

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<int> triangles_;
    Bounds bounds_;
    std::uint64_t revision_ = 0;
};

}  // namespace engine
