#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Tween.h"

namespace engine {

// Tweens the object's local scale.
class ScaleTween : public Tween {
public:
    Vector3 from = Vector3(1.0f, 1.0f, 1.0f);
    Vector3 to = Vector3(1.0f, 1.0f, 1.0f);

    Vector3 value();
    void SetValue(const Vector3& value);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() { SetValue(from); }
    void SetCurrentValueToEnd() { SetValue(to); }

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace engine
