/*
 * Gives tweens a typed start and end value. Tween calls OnUpdate with a shaped factor, the
 * TweenLerp overload for T mixes from and to, and the subclass stores the result through SetValue.
 */
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Tween.h"

namespace engine {

inline float TweenLerp(float a, float b, float t) {
    // Unclamped, so a curve may overshoot: from 0 to 10 at factor 1.1 gives 11.
    return Mathf::LerpUnclamped(a, b, t);
}
inline Vector2 TweenLerp(const Vector2& a, const Vector2& b, float t) {
    return Vector2(Mathf::LerpUnclamped(a.x, b.x, t), Mathf::LerpUnclamped(a.y, b.y, t));
}
inline Vector3 TweenLerp(const Vector3& a, const Vector3& b, float t) {
    return a * (1.0f - t) + b * t;
}
inline Color TweenLerp(const Color& a, const Color& b, float t) {
    return Color(Mathf::LerpUnclamped(a.r, b.r, t), Mathf::LerpUnclamped(a.g, b.g, t),
                 Mathf::LerpUnclamped(a.b, b.b, t), Mathf::LerpUnclamped(a.a, b.a, t));
}

// A tween between two values of one kind; a subclass says where the value lives on its object.
template <class T>
class ValueTween : public Tween {
public:
    T from;
    T to;

    virtual T value() = 0;
    virtual void SetValue(const T& value) = 0;

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() { SetValue(from); }
    void SetCurrentValueToEnd() { SetValue(to); }

protected:
    // With both ends equal, a tween whose ends were never set holds the initial value.
    explicit ValueTween(const T& initial) : from(initial), to(initial) {}
    void OnUpdate(float factor, bool) override { SetValue(TweenLerp(from, to, factor)); }
};

}  // namespace engine
