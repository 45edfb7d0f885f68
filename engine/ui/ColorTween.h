#pragma once

#include "engine/core/Math.h"
#include "engine/ui/ValueTween.h"

namespace engine {

// Tweens the object's tint (see Tint.h).
class ColorTween : public ValueTween<Color> {
public:
    ColorTween() : ValueTween(Color(1.0f, 1.0f, 1.0f, 1.0f)) {}

    Color value() override;
    void SetValue(const Color& value) override;
};

}  // namespace engine
