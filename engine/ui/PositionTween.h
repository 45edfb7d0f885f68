#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Tween.h"

namespace engine {

// Tweens the object's position: the anchored position (with the local z) when the object has a RectTransform,
// else the local position; with worldSpace, the world position.
class PositionTween : public Tween {
public:
    Vector3 from = Vector3(0.0f, 0.0f, 0.0f);
    Vector3 to = Vector3(0.0f, 0.0f, 0.0f);
    // Tween the world position instead of the local or anchored one.
    bool worldSpace = false;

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
