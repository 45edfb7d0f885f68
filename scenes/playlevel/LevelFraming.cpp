/*
 * Fits the level's grid into the part of the screen that the HUD leaves free. LateUpdate waits for
 * a loaded level and runs again when the aspect ratio changes; it either keeps the level's own
 * camera position and widens the view, or lets Aim search for a position and a view. Both ways
 * start from FieldOfViewFor and test the result with ClearOfHud, which projects points of the grid
 * onto the screen. The final view is then copied to the ground camera and reported through
 * `framed`.
 */
#include "scenes/playlevel/LevelFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "level/play/GameManager.h"
#include "puzzle/data/LevelData.h"

namespace scenes::playlevel {

namespace {
// Things stand up to about this high above the ground; the top row's trees must stay in view.
constexpr float kThingHeight = 1.3f;
}  // namespace

// Takes the widest angle over the grid's eight box corners. In camera space, |y| / z is the
// tangent of the vertical half angle, and |x| / z divided by the aspect is its horizontal
// counterpart. A corner at (4, 3, 10) with aspect 1.6 gives 0.3 and 0.25, so 0.3 counts; with a
// fill of 0.74 the view becomes 2 x atan(0.405), about 44 degrees.
float LevelFraming::FieldOfViewFor(const engine::Camera& camera, int32_t width, int32_t height, float fill) {
    const engine::Transform& eye = camera.transform();
    const float aspect = std::max(camera.aspect(), 0.1f);
    float halfTan = 0.0f;
    // Tiles are centred on whole coordinates, so a width of 5 spans -0.5 to 4.5.
    for (float x : {-0.5f, static_cast<float>(width) - 0.5f}) {
        for (float z : {-0.5f, static_cast<float>(height) - 0.5f}) {
            for (float y : {0.0f, kThingHeight}) {
                const engine::Vector3 local = eye.InverseTransformPoint({x, y, z});
                // A corner at or behind the eye has no usable angle, and dividing by its depth
                // would give a huge or negative value.
                if (local.z <= 0.01f) continue;
                halfTan =
                    std::max({halfTan, std::abs(local.y) / local.z, std::abs(local.x) / local.z / aspect});
            }
        }
    }
    const float degrees = 2.0f * std::atan(halfTan / fill) * engine::Mathf::Rad2Deg;
    return std::clamp(degrees, 15.0f, 90.0f);
}

void LevelFraming::LateUpdate() {
    if (!gameManager || !mainCamera || !gameManager->currentLoadedLevel) return;
    const float aspect = mainCamera->aspect();
    // The stored aspect starts at 0, so the first pass with a loaded level frames it; later frames
    // return here until the shape changes.
    if (std::abs(aspect - _framedAspect) < 1e-3f) return;
    _framedAspect = aspect;
    const level::LevelData& levelData = *gameManager->currentLoadedLevel;
    const level::Vector3f& given = levelData.camPos;
    // A position of zero length, within rounding, means that the level gives none.
    const bool placed = given.x * given.x + given.y * given.y + given.z * given.z >= 1e-10f;

    const int32_t width = levelData.Width;
    const int32_t gridHeight = levelData.Height;
    const engine::Vector2 middle{(static_cast<float>(width) - 1.0f) * 0.5f,
                                 (static_cast<float>(gridHeight) - 1.0f) * 0.5f};
    if (placed) {
        mainCamera->fieldOfView = FieldOfViewFor(*mainCamera, width, gridHeight, fill);
        // Only the view widens here, by 2 percent a step, since the level's position must stay.
        // The cap at exactly 90 ends the loop even if the grid never comes clear.
        while (!ClearOfHud(*mainCamera, width, gridHeight) && mainCamera->fieldOfView < 90.0f)
            mainCamera->fieldOfView = std::min(90.0f, mainCamera->fieldOfView * 1.02f);
    } else {
        Aim(width, gridHeight, middle);
    }
    if (groundCamera) groundCamera->fieldOfView = mainCamera->fieldOfView;
    if (framed) framed(width, gridHeight, middle, mainCamera->fieldOfView);
}

void LevelFraming::Place(engine::Vector3 target) const {
    engine::Transform& eye = mainCamera->transform();
    // The rotation must come first, because forward() below depends on it. A yaw of 90 looks along
    // +x, which is north here.
    eye.SetEulerAngles({pitch, 90.0f, 0.0f});
    // Chosen so that the eye ends at `height` for a target at y = 0.5: with the defaults, 9.5 /
    // sin(56) is about 11.46 along the view, which is 9.5 upwards.
    const float distance = (height - 0.5f) / std::sin(pitch * engine::Mathf::Deg2Rad);
    eye.SetPosition(target - eye.forward() * distance);
}

void LevelFraming::Aim(int32_t width, int32_t gridHeight, engine::Vector2 middle) const {
    // Aimed a little north of the middle the grid sits below the title; when that leaves a corner under the
    // buttons, the aim moves south and east before the view widens.
    const engine::Vector3 centre{middle.x + northShift, 0.5f, middle.y};
    Place(centre);
    float fieldOfView = FieldOfViewFor(*mainCamera, width, gridHeight, fill);
    const float maxEast = 0.25f * static_cast<float>(gridHeight);
    // The view is the outer loop, so every shift is tried before it widens, and the first fit is
    // the narrowest one found. A grid 6 high allows 7 steps east, thus 28 aims for each view.
    for (; fieldOfView < 90.0f; fieldOfView = std::min(90.0f, fieldOfView * 1.02f)) {
        mainCamera->fieldOfView = fieldOfView;
        for (float south : {0.0f, 0.4f, 0.8f, 1.2f}) {
            for (float east = 0.0f; east <= maxEast; east += 0.25f) {
                Place(centre - engine::Vector3{south, 0.0f, east});
                if (ClearOfHud(*mainCamera, width, gridHeight)) return;
            }
        }
    }
    // Reached when no aim below 90 degrees was clear. The search has left the camera at its last
    // trial, so it is put back on the centre.
    mainCamera->fieldOfView = 90.0f;
    Place(centre);
}

bool LevelFraming::ClearOfHud(const engine::Camera& camera, int32_t width, int32_t gridHeight) const {
    const float screenWidth = static_cast<float>(std::max(1, camera.pixelWidth()));
    const float screenHeight = static_cast<float>(std::max(1, camera.pixelHeight()));
    // The button sizes are for a 1080-high canvas and are turned into screen fractions. At 1920 x
    // 1080 the zone starts at 1 - 660 / 1920 = 0.656 and reaches up to 290 / 1080 = 0.269.
    const float zoneLeft = 1.0f - cornerButtons.x * (screenHeight / 1080.0f) / screenWidth;
    const float zoneTop = cornerButtons.y / 1080.0f;
    constexpr float kEdge = 0.03f;
    for (float x : {-0.5f, static_cast<float>(width) - 0.5f}) {
        for (float z : {-0.5f, static_cast<float>(gridHeight) - 0.5f}) {
            for (float y : {0.0f, kThingHeight}) {
                const engine::Vector3 at = camera.WorldToViewportPoint({x, y, z});
                if (at.z <= 0.0f || at.x < kEdge || at.x > 1.0f - kEdge || at.y < kEdge || at.y > topLimit)
                    return false;
            }
        }
    }
    // The west side runs by the editing column; the south-east corner comes nearest the buttons.
    const float columnRight = leftColumnRight * (screenHeight / 1080.0f) / screenWidth;
    // Nine points along the west edge are tested, because the edge can cross the column between
    // two corners that are both clear.
    for (int step = 0; step <= 8; ++step) {
        const float x = -0.5f + static_cast<float>(width) * static_cast<float>(step) / 8.0f;
        const engine::Vector3 at =
            camera.WorldToViewportPoint({x, 0.5f, static_cast<float>(gridHeight) - 0.5f});
        const float y = at.y * 1080.0f;
        if (y > leftColumnSpan.x && y < leftColumnSpan.y && at.x < columnRight) return false;
    }
    const engine::Vector3 southEast = camera.WorldToViewportPoint({-0.5f, 0.5f, -0.5f});
    // The corner is in the buttons' zone only when it is both right of its left side and below its
    // top, so passing either test is enough.
    return southEast.x < zoneLeft || southEast.y > zoneTop;
}

}  // namespace scenes::playlevel
