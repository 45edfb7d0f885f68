/*
 * Reads and writes the sizeDelta of the object's RectTransform; with any other transform, reads
 * give zero and writes are dropped.
 */
#include "engine/ui/SizeTween.h"

#include "engine/ui/RectTransform.h"

namespace engine {

Vector2 SizeTween::value() {
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    return rect ? rect->sizeDelta() : Vector2(0.0f, 0.0f);
}

void SizeTween::SetValue(const Vector2& value) {
    if (auto* rect = dynamic_cast<RectTransform*>(&transform())) rect->SetSizeDelta(value);
}

}  // namespace engine
