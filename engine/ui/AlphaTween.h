#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Tween.h"

namespace engine {

// Tweens the object's alpha: the canvas group's when the object has one, else the alpha of its tint (see
// Tint.h).
class AlphaTween : public Tween {
public:
    float from = 1.0f;
    float to = 1.0f;

    float value();
    void SetValue(float value);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() { SetValue(from); }
    void SetCurrentValueToEnd() { SetValue(to); }

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace engine
