#pragma once

#include "engine/core/Math.h"
#include "support/tween/UITweener_ZT.h"

namespace support {

// Tweens the local scale of its object. Curves may overshoot: the value is not clamped.
class TweenScale_ZT : public UITweener_ZT {
public:
    engine::Vector3 from{1.0f, 1.0f, 1.0f};
    engine::Vector3 to{1.0f, 1.0f, 1.0f};

    engine::Vector3 value() { return transform().localScale(); }
    void SetValue(const engine::Vector3& scale) { transform().SetLocalScale(scale); }

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() { SetValue(from); }
    void SetCurrentValueToEnd() { SetValue(to); }

    // Begin<TweenScale_ZT>, from the present scale to `scale`; a duration of 0 or less jumps there and
    // disables the tweener.
    static TweenScale_ZT* Begin(engine::GameObject& go, float duration, const engine::Vector3& scale);

protected:
    void OnUpdate(float factor, bool) override { SetValue(from * (1.0f - factor) + to * factor); }
};

}  // namespace support
