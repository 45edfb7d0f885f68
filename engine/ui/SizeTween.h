#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Tween.h"

namespace engine {

// Tweens the object's RectTransform size (sizeDelta); nothing without a RectTransform.
class SizeTween : public Tween {
public:
    Vector2 from = Vector2(100.0f, 100.0f);
    Vector2 to = Vector2(100.0f, 100.0f);

    Vector2 value();
    void SetValue(const Vector2& value);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() { SetValue(from); }
    void SetCurrentValueToEnd() { SetValue(to); }

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace engine
