#include "editing/camera/CameraControls.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace editing {
namespace {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

// Ten world units per screen width of finger travel.
constexpr float kPanUnitsPerScreen = 10.0f;
constexpr float kCameraHeight = 10.0f;
// A perspective pinch across the whole screen width turns the field of view by this many degrees.
constexpr float kDegreesPerScreen = 20.0f;
constexpr float kSmallestOrthographicSize = 0.1f;
// The closest look: about three tiles across at the camera's height.
constexpr float kCloseFieldOfView = 20.0f;
constexpr float kRoomAround = 1.15f;

float ClampTo(float value, Vector2 bounds) {
    return Mathf::Clamp(value, bounds.x, bounds.y);
}

}  // namespace

void CameraController::FitToLevel(int32_t width, int32_t height, Vector2 framedCell,
                                  float wholeLevelFieldOfView) {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return;
    const Vector3 framed = camera->transform().position();
    // The camera may move by as much as the framed cell is away from the grid's far corners, plus half a
    // tile, so every tile can be brought to the middle of the view.
    panXBounds = {framed.x - (framedCell.x + 0.5f),
                  framed.x + (static_cast<float>(width) - 0.5f - framedCell.x)};
    panZBounds = {framed.z - (framedCell.y + 0.5f),
                  framed.z + (static_cast<float>(height) - 0.5f - framedCell.y)};
    // From a close look to the whole level with a little room around it.
    zoomBounds = {std::min(kCloseFieldOfView, wholeLevelFieldOfView), wholeLevelFieldOfView * kRoomAround};
}

void CameraController::Update() {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return;
    engine::Transform& view = camera->transform();
    if (engine::Input::touchCount() >= 2) {
        const Vector2 d0 = engine::Input::GetTouch(0).deltaPosition;
        const Vector2 d1 = engine::Input::GetTouch(1).deltaPosition;
        const float perPixel = kPanUnitsPerScreen / static_cast<float>(engine::Screen::width());
        view.Translate(Vector3::up * (-(d0.y + d1.y) / 2.0f * perPixel));
        view.Translate(Vector3::right * (-(d0.x + d1.x) / 2.0f * perPixel));
    }
    const Vector3 position = view.position();
    view.SetPosition({ClampTo(position.x, panXBounds), kCameraHeight, ClampTo(position.z, panZBounds)});
    camera->fieldOfView = ClampTo(camera->fieldOfView, zoomBounds);
    if (engine::Camera* ground = groundCamera.get()) ground->fieldOfView = camera->fieldOfView;
}

void PinchZoom::Start() {
    mainCamera = GetComponent<engine::Camera>();
    dpiAdjust = 96.0f / std::max(engine::Screen::dpi(), 1.0f);
}

void PinchZoom::Update() {
    engine::Camera* camera = mainCamera.get();
    if (camera == nullptr) return;
    if (engine::Input::touchCount() == 2) {
        const engine::Touch t0 = engine::Input::GetTouch(0);
        const engine::Touch t1 = engine::Input::GetTouch(1);
        const Vector2 before0 = t0.position - t0.deltaPosition;
        const Vector2 before1 = t1.position - t1.deltaPosition;
        // Positive when the fingers move together: the view widens.
        const float pinch = (before0 - before1).magnitude() - (t0.position - t1.position).magnitude();
        engine::Log::Debug("Pinch: " + std::to_string(pinch));
        if (camera->orthographic) {
            camera->orthographicSize = std::max(camera->orthographicSize + pinch * orthoZoomSpeed * dpiAdjust,
                                                kSmallestOrthographicSize);
        } else {
            camera->fieldOfView = ClampTo(
                camera->fieldOfView + pinch * kDegreesPerScreen / static_cast<float>(engine::Screen::width()),
                zoomBounds);
        }
    }
    if (engine::Camera* ground = groundCamera.get()) {
        ground->fieldOfView = camera->fieldOfView;
        ground->orthographicSize = camera->orthographicSize;
    }
}

void CameraSafeArea::Start() {
    thisCamera = GetComponent<engine::Camera>();
    if (engine::Camera* camera = thisCamera.get()) camera->SetPixelRect(engine::Screen::safeArea());
}

}  // namespace editing
