/*
 * Scales an object evenly by its texture's height.
 */
#include "level/tiles/SpriteScaler.h"

#include "engine/render/MeshRenderer.h"

namespace level {

void SpriteScaler::ScaleRenderer() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr || targetScale <= 0.0f) return;
    const auto texture = renderer->material()->mainTexture();
    if (!texture) return;
    // With targetScale 256, a 128-pixel picture gives scale 0.5 and scaledLocalY 0.21875; the
    // check above rules out dividing by zero.
    const float scale = static_cast<float>(texture->height()) / targetScale;
    transform().SetLocalScale({scale, scale, scale});
    scaledLocalY = 0.4375f * scale;
}

}  // namespace level
