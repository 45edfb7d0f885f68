#include "engine/render/Mesh.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The ground block: six faces of four vertices (bottom, left, front, back, right, top), two triangles
// per face, wound as the level's tiles build them.
Mesh Block() {
    const Vector3 p[8] = {{-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, -0.5f},
                          {-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f},
                          {0.5f, 0.5f, -0.5f},   {-0.5f, 0.5f, -0.5f}};
    const int order[24] = {0, 1, 2, 3, 7, 4, 0, 3, 4, 5, 1, 0, 6, 7, 3, 2, 5, 6, 2, 1, 7, 6, 5, 4};
    std::vector<Vector3> vertices;
    for (int i : order) vertices.push_back(p[i]);
    std::vector<int> triangles;
    for (int f = 0; f < 6; ++f) {
        const int b = 4 * f;
        triangles.insert(triangles.end(), {b + 3, b + 1, b, b + 3, b + 2, b + 1});
    }
    Mesh mesh;
    mesh.SetVertices(vertices);
    EXPECT_TRUE(mesh.SetTriangles(triangles));
    return mesh;
}

TEST(MeshTest, RecalculatedNormalsOfTheBlockFaceOutwards) {
    Mesh mesh = Block();
    mesh.RecalculateNormals();
    const Vector3 faceNormals[6] = {Vector3::down, Vector3::left,  Vector3::forward,
                                    Vector3::back, Vector3::right, Vector3::up};
    ASSERT_EQ(mesh.normals().size(), 24u);
    for (int v = 0; v < 24; ++v) {
        EXPECT_EQ(mesh.normals()[static_cast<size_t>(v)], faceNormals[v / 4]) << "vertex " << v;
    }
}

TEST(MeshTest, BoundsFollowTheVerticesWhenRecalculated) {
    Mesh mesh = Block();
    std::vector<Vector3> raised = mesh.vertices();
    for (int v = 20; v < 24; ++v) raised[static_cast<size_t>(v)].y = 1.5f;
    mesh.SetVertices(raised);
    EXPECT_EQ(mesh.bounds().size(), Vector3::zero);  // not yet recalculated
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.bounds().min(), Vector3(-0.5f, -0.5f, -0.5f));
    EXPECT_EQ(mesh.bounds().max(), Vector3(0.5f, 1.5f, 0.5f));
}

TEST(MeshTest, RefusesDataThatDoesNotFitTheVertices) {
    ScopedLogCapture log;
    Mesh mesh = Block();
    EXPECT_FALSE(mesh.SetTriangles({0, 1}));
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 24}));
    EXPECT_FALSE(mesh.SetUVs(std::vector<Vector2>(3)));
    EXPECT_FALSE(mesh.SetNormals(std::vector<Vector3>(25)));
    EXPECT_EQ(mesh.triangles().size(), 36u);
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);

    ASSERT_TRUE(mesh.SetUVs(std::vector<Vector2>(24)));
    // Fewer vertices: uvs of the old count go, and triangles that index past the end are cleared.
    mesh.SetVertices(std::vector<Vector3>(4));
    EXPECT_TRUE(mesh.uv().empty());
    EXPECT_TRUE(mesh.triangles().empty());
}

}  // namespace
}  // namespace engine
