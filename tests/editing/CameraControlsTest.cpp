/*
 * Drives the camera components with scripted touches on the headless backend and checks the
 * position, field of view, orthographic size or pixel rectangle they leave. The fixture gives each
 * test a tilted main camera and a separate ground camera; the test adds one component, queues
 * touches or misplaces the camera, and runs frames before it looks. The ground camera is handed
 * over where it is expected to follow the main one.
 */
#include "editing/camera/CameraControls.h"

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace {

using engine::Camera;
using engine::Input;
using engine::InputEvent;
using engine::Screen;
using engine::Vector2;
using engine::Vector3;
using T = InputEvent::Type;

class CameraControlsTest : public engine::testing::HeadlessFixture {
protected:
    // With 1000 pixels across, a drag of 100 is a tenth of the screen. The 60 degree pitch tilts
    // the up axis, so a pan along it would change the height too.
    CameraControlsTest() {
        Screen::SetSize(1000, 600);
        engine::GameObject* main = engine::GameObject::Create("Main Camera");
        main->tag = "MainCamera";
        camera = Add<Camera>(main);
        ground = Add<Camera>(engine::GameObject::Create("Ground Camera"));
        main->transform().SetPosition({2.0f, 10.0f, 2.0f});
        main->transform().SetEulerAngles({60.0f, 0.0f, 0.0f});
    }
    // Two fingers down one frame, then both moved by their own offsets the next.
    void TwoFingers(Vector2 p0, Vector2 p1, Vector2 d0, Vector2 d1) {
        Input::QueueEvent(InputEvent::Finger(T::FingerDown, 1, p0));
        Input::QueueEvent(InputEvent::Finger(T::FingerDown, 2, p1));
        // This frame shows both fingers at rest, so the offsets queued next count as movement.
        // Both fingers stay down when the method returns.
        RunFrames(1);
        Input::QueueEvent(InputEvent::Finger(T::FingerMove, 1, p0 + d0));
        Input::QueueEvent(InputEvent::Finger(T::FingerMove, 2, p1 + d1));
        RunFrames(1);
    }

    Camera* camera = nullptr;
    Camera* ground = nullptr;
};

TEST_F(CameraControlsTest, TwoFingersPanAlongTheCamerasUpAxisTenUnitsPerScreenWidth) {
    Add<editing::CameraController>(&camera->gameObject());
    const Vector3 up = camera->transform().up();
    RunFrames(1);
    // 100 of 1000 pixels at ten units per screen width is one unit. The start is read after a
    // first frame, so what that frame does is not taken for panning.
    const Vector3 start = camera->transform().position();
    TwoFingers({400, 300}, {600, 300}, {0, 100}, {0, 100});
    const Vector3 moved = camera->transform().position() - start;
    // -1 along the up axis; the height is then put back to 10.
    EXPECT_NEAR(moved.x, -up.x, 1e-4f);
    EXPECT_NEAR(moved.z, -up.z, 1e-4f);
    EXPECT_FLOAT_EQ(camera->transform().position().y, 10.0f);
}

TEST_F(CameraControlsTest, BoundsPullTheCameraBackWithoutTouches) {
    auto* pan = Add<editing::CameraController>(&camera->gameObject());
    pan->panXBounds = {0.0f, 5.0f};
    pan->panZBounds = {-1.0f, 1.0f};
    pan->zoomBounds = {20.0f, 50.0f};
    pan->groundCamera = ground;
    camera->transform().SetPosition({9.0f, 3.0f, -4.0f});
    camera->fieldOfView = 70.0f;
    RunFrames(1);
    const Vector3 position = camera->transform().position();
    EXPECT_FLOAT_EQ(position.x, 5.0f);
    EXPECT_FLOAT_EQ(position.y, 10.0f);
    EXPECT_FLOAT_EQ(position.z, -1.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
    EXPECT_FLOAT_EQ(ground->fieldOfView, 50.0f);
}

TEST_F(CameraControlsTest, PinchingChangesTheFieldOfViewWithinItsBounds) {
    struct Case {
        const char* name;
        float spread;  // pixels each finger moves outward; negative moves them together
        float fieldOfView;
        float expected;
    };
    // The fingers start 200 pixels apart. -90 closes the gap by 180, or 3.6 degrees, so 43.6 is
    // cut to 42; 250 widens it by 500, or ten degrees, which lands on 30.
    const Case cases[] = {
        {"together by 50 pixels widens by one degree", -25.0f, 40.0f, 41.0f},
        {"apart by 50 pixels narrows by one degree", 25.0f, 40.0f, 39.0f},
        {"the widest bound holds", -90.0f, 40.0f, 42.0f},
        {"the closest bound holds", 250.0f, 40.0f, 30.0f},
    };
    auto* zoom = Add<editing::PinchZoom>(&camera->gameObject());
    zoom->zoomBounds = {30.0f, 42.0f};
    zoom->groundCamera = ground;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->fieldOfView = c.fieldOfView;
        TwoFingers({400, 300}, {600, 300}, {-c.spread, 0}, {c.spread, 0});
        EXPECT_NEAR(camera->fieldOfView, c.expected, 1e-3f);
        EXPECT_FLOAT_EQ(ground->fieldOfView, camera->fieldOfView);
        // The fingers are still down from this case; the reset lets the next one begin with two
        // new touches.
        Input::Reset();
        RunFrames(1);
    }
}

TEST_F(CameraControlsTest, AnOrthographicSizeNeverDropsBelowATenth) {
    camera->orthographic = true;
    camera->orthographicSize = 1.0f;
    Screen::SetDpi(96.0f);
    auto* zoom = Add<editing::PinchZoom>(&camera->gameObject());
    zoom->groundCamera = ground;
    TwoFingers({300, 300}, {700, 300}, {-10, 0}, {10, 0});  // apart by 20: 1 - 20 * 0.5
    EXPECT_FLOAT_EQ(camera->orthographicSize, 0.1f);
    EXPECT_FLOAT_EQ(ground->orthographicSize, 0.1f);
}

TEST_F(CameraControlsTest, SafeAreaSetsThePixelRectangle) {
    Screen::SetSafeArea({40.0f, 0.0f, 920.0f, 580.0f});
    Add<editing::CameraSafeArea>(&camera->gameObject());
    RunFrames(1);
    const engine::Rect rect = camera->pixelRect();
    EXPECT_FLOAT_EQ(rect.x, 40.0f);
    EXPECT_FLOAT_EQ(rect.width, 920.0f);
    EXPECT_FLOAT_EQ(rect.height, 580.0f);
}

}  // namespace
