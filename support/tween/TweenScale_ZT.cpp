/*
 * Starts a scale tween from the object's present scale, or applies the end scale at once when
 * there is no time to fill.
 */
#include "support/tween/TweenScale_ZT.h"

namespace support {

TweenScale_ZT* TweenScale_ZT::Begin(engine::GameObject& go, float duration, const engine::Vector3& scale) {
    TweenScale_ZT* comp = UITweener_ZT::Begin<TweenScale_ZT>(go, duration);
    if (comp == nullptr) return nullptr;
    comp->from = comp->value();
    comp->to = scale;
    if (duration <= 0.0f) {
        comp->Sample(1.0f, true);
        comp->SetEnabled(false);
    }
    return comp;
}

}  // namespace support
