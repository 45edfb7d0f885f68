/*
 * Gives the tween one position to read and write. Both methods choose the space in the same order,
 * world, then anchored, then local, so a value that was read can be written back unchanged.
 */
#include "engine/ui/PositionTween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vector3 PositionTween::value() {
    if (worldSpace) return transform().position();
    if (auto* rect = dynamic_cast<RectTransform*>(&transform())) return rect->anchoredPosition3D();
    return transform().localPosition();
}

void PositionTween::SetValue(const Vector3& value) {
    if (worldSpace) {
        transform().SetPosition(value);
    } else if (auto* rect = dynamic_cast<RectTransform*>(&transform())) {
        rect->SetAnchoredPosition3D(value);
    } else {
        transform().SetLocalPosition(value);
    }
}

}  // namespace engine
