/*
 * Fits a sprite to the camera's current view each frame, keeping its proportions.
 */
#include "scenes/common/CoverView.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace scenes {

void CoverView::LateUpdate() {
    const engine::Camera* camera = view ? view.get() : engine::Camera::main();
    const auto* shown = GetComponent<engine::SpriteRenderer>();
    if (camera == nullptr || shown == nullptr || !shown->sprite) return;
    const engine::Sprite& sprite = *shown->sprite;
    const float width = sprite.rect.width / sprite.pixelsPerUnit;
    const float height = sprite.rect.height / sprite.pixelsPerUnit;
    if (width <= 0.0f || height <= 0.0f) return;
    const float viewHeight = 2.0f * camera->orthographicSize;
    // The larger ratio fills both directions and lets the other overflow: a 19.2 x 10.8 sprite in
    // a 24 x 10.8 view gets max(1.25, 1) = 1.25.
    const float scale = std::max(viewHeight * camera->aspect() / width, viewHeight / height);
    transform().SetLocalScale({scale, scale, 1.0f});
}

}  // namespace scenes
