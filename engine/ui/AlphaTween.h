#pragma once

#include "engine/core/Math.h"
#include "engine/ui/ValueTween.h"

namespace engine {

// Tweens the object's alpha: the canvas group's when the object has one, else the alpha of its tint (see
// Tint.h).
class AlphaTween : public ValueTween<float> {
public:
    AlphaTween() : ValueTween(1.0f) {}

    float value() override;
    void SetValue(const float& value) override;
};

}  // namespace engine
