#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

// A scroll view: dragging moves `content` inside `viewport` (the scroll rect's own rectangle when
// empty); on release it glides on with the drag's velocity, slowing by decelerationRate per second,
// and an elastic view springs back when pulled past the content's edge. The wheel scrolls too.
// Movement runs on real time.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Elastic: seconds the spring takes, roughly.
    float elasticity = 0.1f;
    bool inertia = true;
    // Share of the velocity kept after one second of gliding.
    float decelerationRate = 0.135f;
    // Canvas units per wheel notch.
    float scrollSensitivity = 20.0f;

    // The content moved; the argument is normalizedPosition.
    UIEvent<Vector2> onValueChanged;

    // Canvas units per second.
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 value) { velocity_ = value; }
    void StopMovement() { velocity_ = Vector2::zero; }
    bool dragging() const { return dragging_; }

    // (0, 0) shows the content's bottom-left, (1, 1) its top-right; 0 on an axis where it fits the view.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;
    void LateUpdate() override;
    void OnDisable() override;

    // One step of the release motion (glide, spring, clamp) over `deltaTime` seconds; LateUpdate calls
    // it with the real frame time.
    void StepMotion(float deltaTime);

private:
    RectTransform* ViewRect() const;
    // Content and view rectangles in the view's space; false without content.
    bool Bounds(Rect& contentBounds, Rect& viewBounds) const;
    // How far the content must move (after moving by delta) to sit inside the view again.
    Vector2 CalculateOffset(Vector2 delta) const;
    bool LocalCursor(const PointerEventData& data, Vector2& local) const;
    void SetContentPosition(Vector2 position);

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 previousPosition_;
    bool hasPrevious_ = false;
};

}  // namespace engine
