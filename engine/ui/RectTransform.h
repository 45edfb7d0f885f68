#pragma once

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

// The transform of a UI element: a rectangle laid out inside its parent's rectangle. Make UI objects
// with GameObject::CreateWith<RectTransform> (or AddComponent<RectTransform>, which replaces the plain
// transform). The anchored position is worked out from (and written to) the local position, so moving
// the transform moves the rectangle too.
//
// The anchors are fractions of the parent's rectangle; `sizeDelta` is what the rectangle adds to the
// distance between them (its whole size when both anchors coincide); `pivot` is the point of the
// rectangle, in fractions of its size, that the anchored position places. The anchored position is the
// pivot's offset from the anchors' reference point. Without a parent rectangle (a root canvas) the
// parent counts as a point at the parent's origin.
//
// Changing anchors, pivot or size keeps the anchored position, like a layout would, and keeps every
// descendant's anchored position too: anchored children follow their parent's new rectangle.
class RectTransform : public Transform {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(const Vector2& value);
    void SetAnchorMax(const Vector2& value);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& value);
    void SetSizeDelta(const Vector2& value);

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& value);
    // The anchored position with the local z.
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& value);

    // The rectangle in the object's own space: its origin is the pivot.
    Rect rect() const;
    // rect().size as a vector.
    Vector2 size() const;
    // Sets sizeDelta so that the rectangle gets `value`, whatever the anchors.
    void SetSize(const Vector2& value);

    // The parent's RectTransform, or null when the parent is none or a plain Transform.
    RectTransform* parentRect() const;

private:
    // The anchors' reference point in the parent's space.
    Vector2 AnchorReference() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine
