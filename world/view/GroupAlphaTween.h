#pragma once

#include "engine/ui/ValueTween.h"

namespace world {

// Tweens the alpha of every sprite renderer on its object and below it at once: a body drawn by several
// sprites (the happy and the sad look) fades as one.
class GroupAlphaTween : public engine::ValueTween<float> {
public:
    GroupAlphaTween() : ValueTween(1.0f) {}

    // The alpha of the first sprite renderer found; 1 without any.
    float value() override;
    void SetValue(const float& value) override;
};

}  // namespace world
