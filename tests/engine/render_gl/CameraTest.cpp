/*
 * Checks how a camera maps between world space and screen pixels, in perspective and orthographic
 * views, and how cameras are listed. The tests start from a 1000 by 1000 screen and mostly use a
 * camera placed ten units above the origin looking down, so expected pixels can be worked out by
 * hand. Points are projected to the screen, taken back to the world and compared with the ray
 * through the same pixel. The screen size is shared static state, which the fixture's constructor
 * sets anew before each test body.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/render/Screen.h"

namespace {

using namespace engine;

class CameraTest : public engine::testing::HeadlessFixture {
protected:
    CameraTest() { Screen::SetSize(1000, 1000); }

    // Straight down from 10 units up, north (+x) at the top of the screen, as the level camera looks.
    static Camera* TopDown(float fov = 90.0f) {
        // With a 90 degree field of view the half extent equals the depth: at y = 0 the view
        // reaches 10 units each way, so 500 pixels cover 10 units, or 50 pixels a unit.
        GameObject* object = GameObject::Create("Main Camera");
        object->tag = "MainCamera";
        object->transform().SetPositionAndRotation({0, 10, 0},
                                                   Quaternion::LookRotation(Vector3::down, Vector3::right));
        Camera* camera = object->AddComponent<Camera>();
        camera->fieldOfView = fov;
        return camera;
    }
};

TEST_F(CameraTest, WorldToScreenPointPutsNorthUpAndEastRight) {
    Camera* camera = TopDown();
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    // The third screen value is the distance along the view, not a depth buffer value: raising the
    // point to y = 5 halves it from 10 to 5. For z = 5 the offset is 5 * 50 = 250 pixels left of
    // 500.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {500, 500, 10}},    {{10, 0, 0}, {500, 1000, 10}},  // north: top edge
        {{0, 0, -10}, {1000, 500, 10}},                                 // east: right edge
        {{0, 0, 5}, {250, 500, 10}},                                    // west: left half
        {{0, 5, 0}, {500, 500, 5}},
    };
    for (const Case& c : cases) {
        const Vector3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-2f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
    }
}

TEST_F(CameraTest, ScreenPointsRoundTripThroughTheWorld) {
    Camera* perspective = TopDown(60.0f);
    GameObject* side = GameObject::Create("Ortho");
    side->transform().SetPositionAndRotation({3, 4, -7}, Quaternion::Euler(25, -40, 10));
    Camera* ortho = side->AddComponent<Camera>();
    ortho->orthographic = true;
    ortho->orthographicSize = 3.5f;
    // A tilted camera on part of the screen catches a mapping that forgets the rectangle's offset:
    // here it covers x 500 to 1000 and y 250 to 750, so fx = 0.1 gives x = 550.
    ortho->rect = {0.5f, 0.25f, 0.5f, 0.5f};

    for (Camera* camera : {perspective, ortho}) {
        const Rect r = camera->pixelRect();
        for (float fx : {0.1f, 0.5f, 0.93f}) {
            for (float fy : {0.2f, 0.5f, 0.77f}) {
                const Vector3 screen(r.x + fx * r.width, r.y + fy * r.height, 6.0f);
                const Vector3 world = camera->ScreenToWorldPoint(screen);
                const Vector3 back = camera->WorldToScreenPoint(world);
                EXPECT_NEAR(back.x, screen.x, 0.05f);
                EXPECT_NEAR(back.y, screen.y, 0.05f);
                EXPECT_NEAR(back.z, 6.0f, 1e-3f);
                // The ray through the same pixel passes through that world point.
                const Ray ray = camera->ScreenPointToRay(screen);
                // The dot product is a distance along the ray only while the direction has unit
                // length, so the distance check below also fails for an unnormalised ray.
                const float along = Vector3::Dot(world - ray.origin, ray.direction);
                EXPECT_LT(Vector3::Distance(ray.GetPoint(along), world), 1e-3f);
                EXPECT_GT(along, 0.0f);
            }
        }
    }
}

TEST_F(CameraTest, ScreenPointToRayFromTheCentreLooksForward) {
    Camera* camera = TopDown();
    const Ray ray = camera->ScreenPointToRay({500, 500, 0});
    EXPECT_TRUE(ray.direction == Vector3::down);
    // Rays start on the near plane, not at the camera itself.
    EXPECT_NEAR(ray.origin.y, 10.0f - camera->nearClipPlane, 1e-4f);
    camera->orthographic = true;
    const Ray corner = camera->ScreenPointToRay({1000, 1000, 0});
    EXPECT_TRUE(corner.direction == Vector3::down);
    EXPECT_NEAR(corner.origin.x, 5.0f, 1e-4f);   // orthographicSize up the screen: north
    EXPECT_NEAR(corner.origin.z, -5.0f, 1e-4f);  // and as far right: east
}

TEST_F(CameraTest, PixelRectFollowsTheScreenAndSetsTheRect) {
    Camera* camera = TopDown();
    camera->SetPixelRect({100, 50, 400, 300});
    EXPECT_FLOAT_EQ(camera->rect.x, 0.1f);
    EXPECT_FLOAT_EQ(camera->rect.height, 0.3f);
    Screen::SetSize(2000, 1000);
    // The normalised rect is what persists: 0.1 and 0.4 of the new width 2000 give 200 and 800,
    // while y and height keep their pixels because the screen height is unchanged.
    EXPECT_EQ(camera->pixelRect(), Rect(200, 50, 800, 300));
    EXPECT_FLOAT_EQ(camera->aspect(), 800.0f / 300.0f);
    // The world centre lands in the middle of the camera's rectangle, not of the screen.
    const Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 600.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 200.0f, 1e-2f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraAndAllAreOrderedByDepth) {
    GameObject* other = GameObject::Create("Ground Camera");
    // Made first but given the higher depth, so creation order alone would list it in the wrong
    // place.
    Camera* ground = other->AddComponent<Camera>();
    ground->depth = 1;
    Camera* main = TopDown();
    main->depth = -1;
    EXPECT_EQ(Camera::main(), main);
    const std::vector<Camera*> all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], main);
    EXPECT_EQ(all[1], ground);
    main->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

}  // namespace
