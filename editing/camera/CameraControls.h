#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace editing {

// Two-finger pan of the main camera, kept inside its bounds at a fixed height of 10, with its field of
// view kept inside the zoom bounds and copied to the ground camera. Runs every frame, touches or not.
class CameraController : public engine::Component {
public:
    engine::Vector2 panXBounds{-100.0f, 100.0f};  // setting: world x, minimum and maximum
    engine::Vector2 panZBounds{-100.0f, 100.0f};  // setting: world z
    engine::Vector2 zoomBounds{15.0f, 90.0f};     // setting: field of view in degrees
    engine::Ref<engine::Camera> groundCamera;     // setting
    // Declared with the component; nothing reads them.
    float cameraPanSpeed = 1.0f;
    float cameraZoomSpeed = 1.0f;
    float cameraTouchPanSpeed = 1.0f;
    float cameraTouchPanSpeed_iOS = 1.0f;

    // Bounds that let every tile of a width x height grid be brought to where the tile framed at
    // `framedCell` is now, and the field of view reach from a close look to the whole level.
    void FitToLevel(int32_t width, int32_t height, engine::Vector2 framedCell, float wholeLevelFieldOfView);

    void Update() override;
};

// Two-finger pinch zoom of the camera on the same object; the ground camera follows every frame.
class PinchZoom : public engine::Component {
public:
    float orthoZoomSpeed = 0.5f;               // setting
    engine::Vector2 zoomBounds{15.0f, 90.0f};  // setting: field of view in degrees
    engine::Ref<engine::Camera> groundCamera;  // setting
    // Declared with the component; nothing reads them.
    float perspectiveZoomSpeed = 0.5f;
    float perspectiveZoomSpeed_iOS = 0.5f;
    float orthoZoomSpeed_iOS = 0.5f;

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Camera> mainCamera;
    float dpiAdjust = 1.0f;
};

// Keeps its camera out of the screen's notches and rounded corners.
class CameraSafeArea : public engine::Component {
public:
    void Start() override;

private:
    engine::Ref<engine::Camera> thisCamera;
};

}  // namespace editing
