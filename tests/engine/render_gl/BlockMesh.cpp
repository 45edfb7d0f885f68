/*
 * Builds a unit cube centred on the origin as a mesh with hard edges. The eight corners are
 * repeated for each face they touch, giving 24 vertices, because every face needs its own normals
 * and texture coordinates.
 */
#include "tests/engine/render_gl/BlockMesh.h"

#include <vector>

namespace render_gl_test {

std::shared_ptr<engine::Mesh> MakeBlockMesh() {
    using engine::Vector2;
    using engine::Vector3;
    // Corners 0 to 3 are the bottom ring, and corner i + 4 lies straight above corner i.
    const Vector3 p[8] = {{-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, -0.5f},
                          {-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f},
                          {0.5f, 0.5f, -0.5f},   {-0.5f, 0.5f, -0.5f}};
    const int faces[6][4] = {{0, 1, 2, 3}, {7, 4, 0, 3}, {4, 5, 1, 0},
                             {6, 7, 3, 2}, {5, 6, 2, 1}, {7, 6, 5, 4}};
    const Vector3 normals[6] = {Vector3::down, Vector3::left,  Vector3::forward,
                                Vector3::back, Vector3::right, Vector3::up};
    std::vector<Vector3> vertices, vertexNormals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    for (int f = 0; f < 6; ++f) {
        for (int corner : faces[f]) {
            vertices.push_back(p[corner]);
            vertexNormals.push_back(normals[f]);
        }
        uv.insert(uv.end(), {{1, 1}, {0, 1}, {0, 0}, {1, 0}});
        const int b = 4 * f;
        // Both triangles share the diagonal from b + 3 to b + 1: face 1 gives 7, 5, 4 and 7, 6, 5.
        triangles.insert(triangles.end(), {b + 3, b + 1, b, b + 3, b + 2, b + 1});
    }
    auto mesh = std::make_shared<engine::Mesh>();
    // Vertices go first, because the mesh checks normals, texture coordinates and triangle indices
    // against their count.
    mesh->SetVertices(vertices);
    mesh->SetNormals(vertexNormals);
    mesh->SetUVs(uv);
    mesh->SetTriangles(triangles);
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace render_gl_test
