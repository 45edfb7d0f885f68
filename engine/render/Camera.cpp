/*
 * Converts points and rays between world, viewport and screen space, and keeps the list of enabled
 * cameras. Conversions are computed afresh from the transform, the lens fields and Screen's size,
 * so nothing needs refreshing when those change. Screen functions rescale through pixelRect and
 * hand over to their viewport counterparts, which use the view and projection matrices.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/render/Screen.h"

namespace engine {

namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

void Forget(Camera* camera) {
    auto& cameras = Enabled();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), camera), cameras.end());
}
}  // namespace

Rect Camera::pixelRect() const {
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    const float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    // Clamps the edges rather than the width, so a rectangle hanging off the screen is cut: x =
    // -0.25 with width 0.5 on 800 pixels leaves 0 to 200.
    const float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

void Camera::SetPixelRect(const Rect& pixels) {
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    // Stored as fractions, so the rectangle scales along if the screen is resized later.
    rect = {pixels.x / w, pixels.y / h, pixels.width / w, pixels.height / h};
}

int Camera::pixelWidth() const {
    // At least 1, so callers never get an empty size even when the rectangle is off screen.
    return std::max(1, Mathf::RoundToInt(pixelRect().width));
}
int Camera::pixelHeight() const {
    return std::max(1, Mathf::RoundToInt(pixelRect().height));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Uses a scale of one, so scaling the camera's object does not distort the view. The flip
    // turns forward +z into -z: a point 5 units ahead lands at z = -5.
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) *
           Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic) {
        // Size 5 with aspect 2 spans -10 to 10 across and -5 to 5 up.
        return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                                orthographicSize, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Ray Camera::ViewportPointToRay(Vector3 viewportPoint) const {
    // Undoes projection and view together, taking clip-space points back to the world. Viewport 0
    // to 1 maps to -1 to 1, so the centre 0.5 becomes 0; joining the points at depths -1 and 1
    // works for both projections.
    const Matrix4x4 clipToWorld = (projectionMatrix() * worldToCameraMatrix()).inverse();
    const float nx = viewportPoint.x * 2.0f - 1.0f;
    const float ny = viewportPoint.y * 2.0f - 1.0f;
    const Vector3 nearPoint = clipToWorld.MultiplyPoint({nx, ny, -1.0f});
    const Vector3 farPoint = clipToWorld.MultiplyPoint({nx, ny, 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
    const Rect r = pixelRect();
    // For a camera filling the right half of 800 pixels, x = 600 becomes (600 - 400) / 400 = 0.5.
    return ViewportPointToRay({(screenPoint.x - r.x) / r.width, (screenPoint.y - r.y) / r.height, 0.0f});
}

Vector3 Camera::WorldToViewportPoint(Vector3 worldPoint) const {
    const Vector4 clip = projectionMatrix() * (worldToCameraMatrix() * Vector4(worldPoint, 1.0f));
    // A point in the plane where w is zero would divide by zero.
    const float w = clip.w != 0.0f ? clip.w : Mathf::Epsilon;
    // Measured along forward, not straight to the point, so it matches the depth
    // ViewportToWorldPoint expects.
    const float distance = Vector3::Dot(worldPoint - transform().position(), transform().forward());
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, distance};
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
    const Vector3 v = WorldToViewportPoint(worldPoint);
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewportPoint) const {
    const Ray ray = ViewportPointToRay(viewportPoint);
    // Depth grows linearly along the ray, so walk it until the wanted distance in front of the camera.
    const float along = Vector3::Dot(ray.direction, transform().forward());
    const float start = Vector3::Dot(ray.origin - transform().position(), transform().forward());
    if (std::fabs(along) < Mathf::Epsilon) return ray.origin;
    // The ray starts on the near plane, so its depth there is subtracted: depth 10 with start 0.3
    // and along 0.8 gives 12.125.
    return ray.GetPoint((viewportPoint.z - start) / along);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
    const Rect r = pixelRect();
    return ViewportToWorldPoint(
        {(screenPoint.x - r.x) / r.width, (screenPoint.y - r.y) / r.height, screenPoint.z});
}

Camera* Camera::main() {
    // Goes by enabling order, not by depth.
    for (Camera* camera : Enabled()) {
        if (camera->CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    // Sorts a copy, leaving the enabling order that main relies on.
    std::vector<Camera*> cameras = Enabled();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

void Camera::OnEnable() {
    // Prevents a double entry; a camera enabled again goes last.
    Forget(this);
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    Forget(this);
}

Camera::~Camera() {
    // Covers destruction without a prior OnDisable, which would leave a dangling pointer for main
    // to read.
    Forget(this);
}

}  // namespace engine
