/*
 * Reads the alpha of the first sprite but writes one value to all, so sprites that differed become
 * equal at the first write.
 */
#include "world/view/GroupAlphaTween.h"

#include "engine/render/SpriteRenderer.h"

namespace world {

float GroupAlphaTween::value() {
    const auto* first = GetComponentInChildren<engine::SpriteRenderer>(true);
    return first != nullptr ? first->color.a : 1.0f;
}

void GroupAlphaTween::SetValue(const float& value) {
    for (auto* sprite : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        sprite->color.a = value;
}

}  // namespace world
