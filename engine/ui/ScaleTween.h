#pragma once

#include "engine/core/Math.h"
#include "engine/ui/ValueTween.h"

namespace engine {

// Tweens the object's local scale.
class ScaleTween : public ValueTween<Vector3> {
public:
    ScaleTween() : ValueTween(Vector3(1.0f, 1.0f, 1.0f)) {}

    Vector3 value() override;
    void SetValue(const Vector3& value) override;
};

}  // namespace engine
