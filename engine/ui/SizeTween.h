#pragma once

#include "engine/core/Math.h"
#include "engine/ui/ValueTween.h"

namespace engine {

// Tweens the object's RectTransform size (sizeDelta); nothing without a RectTransform.
class SizeTween : public ValueTween<Vector2> {
public:
    SizeTween() : ValueTween(Vector2(100.0f, 100.0f)) {}

    Vector2 value() override;
    void SetValue(const Vector2& value) override;
};

}  // namespace engine
