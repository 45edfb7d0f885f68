/*
 * Places a rectangle by its anchors, with the local position as the only stored position. Reading
 * an anchored position subtracts the anchors' reference point in the parent's rectangle, and
 * writing adds it back. Sizes are worked out on demand by asking each parent in turn. Since a
 * change of anchors, pivot or size shifts those reference points, the setters record the anchored
 * positions first, change the field, then write them back.
 */
#include "engine/ui/RectTransform.h"

#include <utility>
#include <vector>

namespace engine {

namespace {

using Anchored = std::vector<std::pair<RectTransform*, Vector3>>;

// Every RectTransform below `parent` with its anchored position: a change of the parent's rectangle
// leaves them where their anchors now put them.
void CollectAnchored(const Transform& parent, Anchored& out) {
    for (int k = 0; k < parent.childCount(); ++k) {
        Transform* child = parent.GetChild(k);
        if (auto* rect = dynamic_cast<RectTransform*>(child))
            out.emplace_back(rect, rect->anchoredPosition3D());
        // Goes below plain Transforms and past direct children, because a stretched child resizes
        // with its parent and so shifts the reference points of its own children.
        CollectAnchored(*child, out);
    }
}

// Exactly the same (Vector2's == allows a little): only then is there nothing to do.
bool Same(const Vector2& a, const Vector2& b) {
    return a.x == b.x && a.y == b.y;
}

void Restore(const Anchored& kept) {
    for (const auto& [child, position] : kept) child->SetAnchoredPosition3D(position);
}

}  // namespace

RectTransform* RectTransform::parentRect() const {
    return dynamic_cast<RectTransform*>(parent());
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* outer = parentRect();
    if (!outer) return Vector2(0.0f, 0.0f);
    const Rect area = outer->rect();
    // The pivot picks the point between the anchors. With anchors 0 and 1, pivot 0.25 and a parent
    // spanning -100 to 100, the reference is -100 + 200 * 0.25 = -50.
    const Vector2 fraction(anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                           anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y);
    return Vector2(area.x + area.width * fraction.x, area.y + area.height * fraction.y);
}

Rect RectTransform::rect() const {
    const RectTransform* outer = parentRect();
    const Vector2 parentSize = outer ? outer->size() : Vector2(0.0f, 0.0f);
    const Vector2 span =
        Vector2::Scale(parentSize, Vector2(anchorMax_.x - anchorMin_.x, anchorMax_.y - anchorMin_.y));
    const Vector2 sz(span.x + sizeDelta_.x, span.y + sizeDelta_.y);
    return Rect(-pivot_.x * sz.x, -pivot_.y * sz.y, sz.x, sz.y);
}

Vector2 RectTransform::size() const {
    const Rect r = rect();
    return Vector2(r.width, r.height);
}

void RectTransform::SetSize(const Vector2& value) {
    const Vector2 current = size();
    // Adding the difference leaves the anchors' share alone: in a parent 200 wide with anchors 0
    // and 1, sizeDelta -20 gives 180, and asking for 150 makes it -50.
    SetSizeDelta(Vector2(sizeDelta_.x + value.x - current.x, sizeDelta_.y + value.y - current.y));
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 local = localPosition();
    const Vector2 reference = AnchorReference();
    return Vector2(local.x - reference.x, local.y - reference.y);
}

void RectTransform::SetAnchoredPosition(const Vector2& value) {
    const Vector2 reference = AnchorReference();
    SetLocalPosition(Vector3(reference.x + value.x, reference.y + value.y, localPosition().z));
}

Vector3 RectTransform::anchoredPosition3D() const {
    const Vector2 xy = anchoredPosition();
    return Vector3(xy.x, xy.y, localPosition().z);
}

void RectTransform::SetAnchoredPosition3D(const Vector3& value) {
    const Vector2 reference = AnchorReference();
    SetLocalPosition(Vector3(reference.x + value.x, reference.y + value.y, value.z));
}

void RectTransform::SetAnchorMin(const Vector2& value) {
    SetAnchors(value, anchorMax_);
}

void RectTransform::SetAnchorMax(const Vector2& value) {
    SetAnchors(anchorMin_, value);
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    if (Same(min, anchorMin_) && Same(max, anchorMax_)) return;
    // Must be read before the anchors change, as the conversion uses the present ones.
    const Vector2 kept = anchoredPosition();
    Anchored children;
    CollectAnchored(*this, children);
    anchorMin_ = min;
    anchorMax_ = max;
    SetAnchoredPosition(kept);
    Restore(children);
}

void RectTransform::SetPivot(const Vector2& value) {
    if (Same(value, pivot_)) return;
    const Vector2 kept = anchoredPosition();
    Anchored children;
    CollectAnchored(*this, children);
    // Children are affected too: their reference points are measured from this rectangle's origin,
    // which is the pivot.
    pivot_ = value;
    SetAnchoredPosition(kept);
    Restore(children);
}

void RectTransform::SetSizeDelta(const Vector2& value) {
    if (Same(value, sizeDelta_)) return;
    // This object's own position needs no saving, since its reference point doesn't depend on
    // sizeDelta.
    Anchored children;
    CollectAnchored(*this, children);
    sizeDelta_ = value;
    Restore(children);
}

}  // namespace engine
