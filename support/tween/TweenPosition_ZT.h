#pragma once

#include "engine/core/Math.h"
#include "support/tween/UITweener_ZT.h"

namespace support {

// Tweens the position of its object: the anchored position when it has a RectTransform, else the
// local position; with worldSpace, the world position. Curves may overshoot: the value is not clamped.
class TweenPosition_ZT : public UITweener_ZT {
public:
    engine::Vector3 from;
    engine::Vector3 to;
    // Axes whose from and to are equal keep their present coordinate.
    bool ignoreEqualFields = false;
    bool worldSpace = false;

    // With worldSpace the world position; otherwise the anchored position (x, y, 0) with a RectTransform,
    // else the local position.
    engine::Vector3 value();
    // Without a RectTransform the world or local position; with one the world position (worldSpace) or
    // the anchored position from x and y.
    void SetValue(const engine::Vector3& position);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() { SetValue(from); }
    void SetCurrentValueToEnd() { SetValue(to); }

    // Begin<TweenPosition_ZT>, from the present position to `position`; a duration of 0 or less jumps
    // there and disables the tweener. The second form sets worldSpace first.
    static TweenPosition_ZT* Begin(engine::GameObject& go, float duration, const engine::Vector3& position);
    static TweenPosition_ZT* Begin(engine::GameObject& go, float duration, const engine::Vector3& position,
                                   bool worldSpace);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace support
