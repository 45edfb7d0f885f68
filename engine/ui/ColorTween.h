#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Tween.h"

namespace engine {

// Tweens the object's tint (see Tint.h).
class ColorTween : public Tween {
public:
    Color from = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color to = Color(1.0f, 1.0f, 1.0f, 1.0f);

    Color value();
    void SetValue(const Color& value);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() { SetValue(from); }
    void SetCurrentValueToEnd() { SetValue(to); }

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace engine
