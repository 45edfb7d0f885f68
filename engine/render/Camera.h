#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A view of the world: where it looks from (its transform), how it projects, which part of the screen it
// fills and which object layers it draws. Cameras draw in increasing depth; a camera that clears only depth
// (or nothing) draws over the ones before it, so a second camera can add one layer on top.
//
// The screen-space conversions are plain math over Screen's size and work on every backend. Screen points
// are pixels from the bottom-left corner; their z is the distance in front of the camera.
class Camera : public Component {
public:
    enum class ClearFlags { SolidColor, Depth, Nothing };

    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool orthographic = false;
    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    // Half the view's height in world units.
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    // Bit n set: objects on layer n are drawn.
    unsigned cullingMask = 0xFFFFFFFFu;
    // The part of the screen it fills, in fractions of the screen ((0, 0, 1, 1): all of it).
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};

    // The same in pixels of the current screen.
    Rect pixelRect() const;
    void SetPixelRect(const Rect& pixels);
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // World to the camera's own space, with the camera looking down its -z (the convention of the clip
    // space).
    Matrix4x4 worldToCameraMatrix() const;
    // Camera space to clip space (depth in [-1, 1]).
    Matrix4x4 projectionMatrix() const;

    // The ray from the near plane through a screen point (z ignored).
    Ray ScreenPointToRay(Vector3 screenPoint) const;
    // The same for a point in fractions of the camera's rectangle.
    Ray ViewportPointToRay(Vector3 viewportPoint) const;
    // Pixels of the world point, z its distance in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
    Vector3 WorldToViewportPoint(Vector3 worldPoint) const;
    // The world point under a screen point, z units in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
    Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;

    // The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* main();
    // Every enabled camera on an active object, by increasing depth (equal depths in the order they were
    // enabled).
    static std::vector<Camera*> allCameras();

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;
};

}  // namespace engine
