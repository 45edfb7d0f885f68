/*
 * Checks ray queries against box and mesh colliders placed in a headless scene. The fixture builds
 * the same four objects for every test; a test may then switch off, move, scale or reshape some of
 * them and cast rays again. Expected distances follow from the positions and from boxes and block
 * reaching half a unit from their centre before scaling.
 */
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "tests/engine/render_gl/BlockMesh.h"

namespace {

using namespace engine;

class PhysicsTest : public engine::testing::HeadlessFixture {
protected:
    // Three boxes in a row along +x; the game's block (a mesh) sits above the middle one on layer 9.
    PhysicsTest() {
        // The box spans x from 1.5 to 2.5, so a ray from the origin along +x meets it at 1.5.
        Box("near", {2, 0, 0}, 0);
        Box("far", {6, 0, 0}, 0);
        // Stands between the other two boxes, so a query that wrongly includes its layer finds it
        // before "far".
        Box("ignored", {4, 0, 0}, Physics::kIgnoreRaycastLayer);
        GameObject* tile = GameObject::Create("tile");
        tile->layer = 9;
        tile->transform().SetPosition({2, 3, 0});
        // Stretches the block to x from 1 to 3 and z from -1 to 1, while its top stays at y = 3.5.
        tile->transform().SetLocalScale({2, 1, 2});
        tile->AddComponent<MeshFilter>()->SetSharedMesh(render_gl_test::MakeBlockMesh());
        // The collider is given no mesh here; a later test checks that it uses the one from the
        // MeshFilter.
        tile->AddComponent<MeshCollider>()->convex = true;
    }

    static BoxCollider* Box(const std::string& name, Vector3 position, int layer) {
        GameObject* object = GameObject::Create(name);
        object->layer = layer;
        object->transform().SetPosition(position);
        return object->AddComponent<BoxCollider>();
    }
};

// An empty hitName means that the ray must miss; distance and normal are then not compared.
struct RayCase {
    const char* what;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    unsigned mask;
    std::optional<std::string> hitName;
    float distance;
    Vector3 normal;
};

TEST_F(PhysicsTest, RaycastAnswersTheNearestHitInTheMaskAndRange) {
    const unsigned all = Physics::kAllLayers;
    // A ray down from y = 103 meets the block's top at 3.5, hence 99.5, and one from x = 10 meets
    // its side at 3, hence 7. At x = 3.1 it passes the edge. The slanted ray drops 4.5 while
    // moving 4.5 along z, so it reaches the top of "near" after 4.5 times the square root of 2.
    // Rays that start inside a shape do not hit it, since only faces seen from the front count.
    const std::vector<RayCase> cases = {
        {"nearest of two boxes first", {0, 0, 0}, {1, 0, 0}, 100, all & ~(1u << 2), "near", 1.5f, {-1, 0, 0}},
        {"from the other side",
         {10, 0, 0},
         {-1, 0, 0},
         100,
         Physics::kDefaultRaycastLayers,
         "far",
         3.5f,
         {1, 0, 0}},
        {"the ignore-raycast layer counts when asked for",
         {0, 0, 0},
         {1, 0, 0},
         100,
         1u << 2,
         "ignored",
         3.5f,
         {-1, 0, 0}},
        {"range ends before the box", {0, 0, 0}, {1, 0, 0}, 1.4f, all, std::nullopt, 0, {}},
        {"range reaches the face exactly", {0, 0, 0}, {1, 0, 0}, 1.5f, all, "near", 1.5f, {-1, 0, 0}},
        {"mask without the box's layer", {0, 0, 0}, {1, 0, 0}, 100, 1u << 5, std::nullopt, 0, {}},
        {"missing to the side", {0, 2, 0}, {1, 0, 0}, 100, all, std::nullopt, 0, {}},
        {"a ray starting inside a box leaves it unhit", {2, 0, 0}, {0, -1, 0}, 100, all, std::nullopt, 0, {}},
        {"down onto the scaled block's top",
         {2.5f, 103, 0.5f},
         {0, -1, 0},
         1000,
         1u << 9,
         "tile",
         99.5f,
         {0, 1, 0}},
        {"onto the block's north side", {10, 3, 0}, {-1, 0, 0}, 1000, 1u << 9, "tile", 7.0f, {1, 0, 0}},
        {"past the scaled block's edge", {3.1f, 103, 0}, {0, -1, 0}, 1000, 1u << 9, std::nullopt, 0, {}},
        {"up from inside the block: front faces only",
         {2, 3, 0},
         {0, 1, 0},
         1000,
         1u << 9,
         std::nullopt,
         0,
         {}},
        {"a slanted ray into the box's top",
         {2, 5, -4.5f},
         Vector3(0, -1, 1),
         100,
         all,
         "near",
         4.5f * 1.41421356f,
         {0, 1, 0}},
        {"a zero direction hits nothing", {0, 0, 0}, {0, 0, 0}, 100, all, std::nullopt, 0, {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask);
        ASSERT_EQ(found, c.hitName.has_value());
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject().name, *c.hitName);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The slanted direction is not of unit length, so it is normalized first: distance is
        // measured in world units, not in multiples of the direction.
        EXPECT_TRUE(hit.point == c.origin + c.direction.normalized() * c.distance);
        EXPECT_TRUE(hit.normal == c.normal) << hit.normal.x << " " << hit.normal.y << " " << hit.normal.z;
        EXPECT_EQ(hit.transform(), &hit.collider->transform());
    }
}

TEST_F(PhysicsTest, RaycastAllSortsNearestFirst) {
    const std::vector<RaycastHit> hits =
        Physics::RaycastAll(Ray({0, 0, 0}, {1, 0, 0}), 100, Physics::kAllLayers);
    // The block at y = 3 lies off this ray. "ignored" was created after "far" but is nearer, so
    // creation order would fail the checks below.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject().name, "near");
    EXPECT_EQ(hits[1].collider->gameObject().name, "ignored");
    EXPECT_EQ(hits[2].collider->gameObject().name, "far");
}

TEST_F(PhysicsTest, DisabledCollidersAndInactiveObjectsAreSkipped) {
    GameObject* near = GameObject::Find("near");
    ASSERT_NE(near, nullptr);
    RaycastHit hit;
    near->GetComponent<BoxCollider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {1, 0, 0}), hit));
    // Finding "far" and not "ignored", which is closer, also shows that the default mask leaves
    // out the ignore-raycast layer.
    EXPECT_EQ(hit.collider->gameObject().name, "far");

    near->GetComponent<BoxCollider>()->SetEnabled(true);
    GameObject::Find("far")->SetActive(false);
    // The face of "far" would be 3.5 away and that of "near" is 7.5 away. With a range of 5 only
    // the inactive object could be hit, so the ray must miss.
    EXPECT_FALSE(Physics::Raycast(Ray({10, 0, 0}, {-1, 0, 0}), hit, 5.0f));
    ASSERT_TRUE(Physics::Raycast(Ray({10, 0, 0}, {-1, 0, 0}), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "near");
}

TEST_F(PhysicsTest, MeshColliderFollowsMeshEditsAndMoves) {
    GameObject* tile = GameObject::Find("tile");
    ASSERT_NE(tile, nullptr);
    auto* collider = tile->GetComponent<MeshCollider>();
    // Both components must share one mesh object, so the edit below reaches the collider without
    // assigning the mesh again.
    ASSERT_EQ(collider->sharedMesh(), tile->GetComponent<MeshFilter>()->sharedMesh());
    // Raise the top face's corners (the last four vertices) by 0.5: a probe from above meets it higher.
    std::vector<Vector3> vertices = collider->sharedMesh()->vertices();
    // The block's y scale is 1, so the top rises by the same 0.5 in world space, from 3.5 to 4.
    for (std::size_t i = 20; i < 24; ++i) vertices[i].y += 0.5f;
    collider->sharedMesh()->SetVertices(vertices);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({2, 103, 0}, Vector3::down), hit, 1000, 1u << 9));
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-4f);

    tile->transform().SetPosition({-5, 3, 0});
    // The old place must be empty and the new one occupied without any call to refresh the
    // collider.
    EXPECT_FALSE(Physics::Raycast(Ray({2, 103, 0}, Vector3::down), hit, 1000, 1u << 9));
    ASSERT_TRUE(Physics::Raycast(Ray({-5, 103, 0}, Vector3::down), hit, 1000, 1u << 9));
    // Each face has two triangles, so triangles 10 and 11 both give 5, counting faces from zero.
    EXPECT_EQ(hit.triangleIndex / 2, 5) << "the top face is the sixth";
}

TEST_F(PhysicsTest, MirroredObjectsStillHitTheirOutsideFaces) {
    GameObject* tile = GameObject::Find("tile");
    ASSERT_NE(tile, nullptr);
    // A negative scale on one axis reverses the winding of the triangles as seen from outside.
    // Without allowing for that, the front-face test would drop the top face and the ray would not
    // report a hit at y = 3.5 with an upward normal.
    tile->transform().SetLocalScale({-2, 1, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({2.5f, 103, 0.5f}, Vector3::down), hit, 1000, 1u << 9));
    EXPECT_NEAR(hit.distance, 99.5f, 1e-3f);
    EXPECT_TRUE(hit.normal == Vector3::up);
}

}  // namespace
