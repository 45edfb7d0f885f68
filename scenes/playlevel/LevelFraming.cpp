#include "scenes/playlevel/LevelFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "level/data/LevelData.h"
#include "level/play/GameManager.h"

namespace scenes::playlevel {

namespace {
// Things stand up to about this high above the ground; the top row's trees must stay in view.
constexpr float kThingHeight = 1.3f;
}  // namespace

float LevelFraming::FieldOfViewFor(const engine::Camera& camera, int32_t width, int32_t height, float fill) {
    const engine::Transform& eye = camera.transform();
    const float aspect = std::max(camera.aspect(), 0.1f);
    float halfTan = 0.0f;
    for (float x : {-0.5f, static_cast<float>(width) - 0.5f}) {
        for (float z : {-0.5f, static_cast<float>(height) - 0.5f}) {
            for (float y : {0.0f, kThingHeight}) {
                const engine::Vector3 local = eye.InverseTransformPoint({x, y, z});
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
    if (std::abs(aspect - _framedAspect) < 1e-3f) return;
    _framedAspect = aspect;
    const level::LevelData& levelData = *gameManager->currentLoadedLevel;
    const level::Vector3f& given = levelData.camPos;
    const bool placed = given.x * given.x + given.y * given.y + given.z * given.z >= 1e-10f;

    engine::Transform& eye = mainCamera->transform();
    const int32_t width = levelData.Width;
    const int32_t gridHeight = levelData.Height;
    const engine::Vector2 middle{(static_cast<float>(width) - 1.0f) * 0.5f,
                                 (static_cast<float>(gridHeight) - 1.0f) * 0.5f};
    if (!placed) {
        eye.SetEulerAngles({pitch, 90.0f, 0.0f});
        const float distance = (height - 0.5f) / std::sin(pitch * engine::Mathf::Deg2Rad);
        // Aimed a little north of the middle, so the grid sits below the HUD's title.
        const engine::Vector3 target{middle.x + northShift, 0.5f, middle.y};
        eye.SetPosition(target - eye.forward() * distance);
    }
    mainCamera->fieldOfView = FieldOfViewFor(*mainCamera, width, gridHeight, fill);
    if (groundCamera) groundCamera->fieldOfView = mainCamera->fieldOfView;
    if (framed) framed(width, gridHeight, middle, mainCamera->fieldOfView);
}

void CoverView::LateUpdate() {
    const auto* shown = GetComponent<engine::SpriteRenderer>();
    if (!view || shown == nullptr || !shown->sprite) return;
    const engine::Sprite& sprite = *shown->sprite;
    const float spriteWidth = sprite.rect.width / sprite.pixelsPerUnit;
    const float spriteHeight = sprite.rect.height / sprite.pixelsPerUnit;
    if (spriteWidth <= 0.0f || spriteHeight <= 0.0f) return;
    const float viewHeight = 2.0f * view->orthographicSize;
    const float scale = std::max(viewHeight * view->aspect() / spriteWidth, viewHeight / spriteHeight);
    transform().SetLocalScale({scale, scale, 1.0f});
}

}  // namespace scenes::playlevel
