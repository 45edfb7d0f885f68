#pragma once

#include "engine/core/Math.h"
#include "engine/ui/ValueTween.h"

namespace engine {

// Tweens the object's position: the anchored position (with the local z) when the object has a RectTransform,
// else the local position; with worldSpace, the world position.
class PositionTween : public ValueTween<Vector3> {
public:
    PositionTween() : ValueTween(Vector3(0.0f, 0.0f, 0.0f)) {}
    // Tween the world position instead of the local or anchored one.
    bool worldSpace = false;

    Vector3 value() override;
    void SetValue(const Vector3& value) override;
};

}  // namespace engine
