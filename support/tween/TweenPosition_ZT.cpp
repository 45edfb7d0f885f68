/*
 * Moves an object between two points in one of three spaces: world, anchored or local. The read in
 * value() and the write in SetValue choose the space by the same test, so a start point taken from
 * one fits the other.
 */
#include "support/tween/TweenPosition_ZT.h"

#include "engine/ui/RectTransform.h"

namespace support {

namespace {

engine::RectTransform* RectOf(engine::Component& c) {
    // Null for a plain transform, which sends the callers to the local position.
    return dynamic_cast<engine::RectTransform*>(&c.transform());
}

}  // namespace

engine::Vector3 TweenPosition_ZT::value() {
    if (worldSpace) return transform().position();
    if (engine::RectTransform* rect = RectOf(*this)) return engine::Vector3(rect->anchoredPosition());
    return transform().localPosition();
}

void TweenPosition_ZT::SetValue(const engine::Vector3& position) {
    engine::RectTransform* rect = RectOf(*this);
    if (worldSpace) {
        transform().SetPosition(position);
    } else if (rect != nullptr) {
        // The anchored position is two-dimensional, so z is dropped here.
        rect->SetAnchoredPosition(engine::Vector2(position.x, position.y));
    } else {
        transform().SetLocalPosition(position);
    }
}

void TweenPosition_ZT::OnUpdate(float factor, bool) {
    // A factor above 1 goes past the end: from 0 to 100, factor 1.25 gives 125.
    engine::Vector3 v = from * (1.0f - factor) + to * factor;
    if (ignoreEqualFields) {
        const engine::Vector3 present = value();
        // Lets something else move an unused axis. From (0, 5, 0) to (10, 5, 0) at factor 0.5, an
        // object now at y 7 goes to (5, 7, 0) plus its own z rules below.
        if (from.x == to.x) v.x = present.x;
        if (from.y == to.y) v.y = present.y;
        // The anchored position has no z of its own, so z is kept only without a RectTransform.
        if (from.z == to.z && RectOf(*this) == nullptr) v.z = present.z;
    }
    SetValue(v);
}

TweenPosition_ZT* TweenPosition_ZT::Begin(engine::GameObject& go, float duration,
                                          const engine::Vector3& position) {
    TweenPosition_ZT* comp = UITweener_ZT::Begin<TweenPosition_ZT>(go, duration);
    if (comp == nullptr) return nullptr;
    // Read in the space the component's worldSpace already selects; this form does not set the
    // flag.
    comp->from = comp->value();
    comp->to = position;
    if (duration <= 0.0f) {
        comp->Sample(1.0f, true);
        comp->SetEnabled(false);
    }
    return comp;
}

TweenPosition_ZT* TweenPosition_ZT::Begin(engine::GameObject& go, float duration,
                                          const engine::Vector3& position, bool worldSpace) {
    TweenPosition_ZT* comp = UITweener_ZT::Begin<TweenPosition_ZT>(go, duration);
    if (comp == nullptr) return nullptr;
    // Must come before value(), which reads the flag to pick the space of the start point.
    comp->worldSpace = worldSpace;
    comp->from = comp->value();
    comp->to = position;
    if (duration <= 0.0f) {
        comp->Sample(1.0f, true);
        comp->SetEnabled(false);
    }
    return comp;
}

}  // namespace support
