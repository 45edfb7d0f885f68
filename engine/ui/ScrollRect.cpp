/*
 * Moves a content rectangle inside a view by drag, wheel, glide and spring. Each path works out an
 * anchored position, corrects it with CalculateOffset where the movement type asks for that, and
 * hands it to SetContentPosition, which locks unused axes and notifies. Bounds supplies both
 * rectangles in the view's space for these sums. While a drag lasts, StepMotion only measures
 * velocity_; after the release it uses that velocity to glide, or springs the content back to the
 * edge.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// A critically damped spring toward target (the usual game-engine smoothing).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float deltaTime) {
    // Keeps omega finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * deltaTime;
    speed = (speed - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        speed = 0.0f;
    }
    return result;
}

// Pulling past the edge moves the content less and less.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // Approaches viewSize without reaching it: in a view of 100, a pull of 100 past the edge shows
    // as about 35.5.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* view = viewport.get()) return view;
    return dynamic_cast<RectTransform*>(&transform());
}

// Gives both rectangles in the view's own space; when it returns false they must not be used.
bool ScrollRect::Bounds(Rect& contentBounds, Rect& viewBounds) const {
    RectTransform* c = content.get();
    RectTransform* view = ViewRect();
    if (!c || !view) return false;
    viewBounds = view->rect();
    const Matrix4x4 toView = view->worldToLocalMatrix() * c->localToWorldMatrix();
    const Rect r = c->rect();
    Vector2 lo(Mathf::Infinity, Mathf::Infinity), hi(-Mathf::Infinity, -Mathf::Infinity);
    // All four corners are needed, as the content may be rotated against the view.
    for (const Vector2 corner :
         {r.min(), r.max(), Vector2(r.xMin(), r.yMax()), Vector2(r.xMax(), r.yMin())}) {
        const Vector3 p = toView.MultiplyPoint3x4(Vector3(corner.x, corner.y, 0.0f));
        lo = Vector2::Min(lo, Vector2(p.x, p.y));
        hi = Vector2::Max(hi, Vector2(p.x, p.y));
    }
    // Content smaller than the view counts as filling it, placed by its pivot.
    const Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float viewSize = axis == 0 ? viewBounds.width : viewBounds.height;
        const float size = hi[axis] - lo[axis];
        if (size < viewSize) {
            // Content of 60 in a view of 100 with pivot 1 grows by 40 on its low side only, so it
            // rests against the high edge.
            const float grow = viewSize - size;
            lo[axis] -= grow * pivot[axis];
            hi[axis] += grow * (1.0f - pivot[axis]);
        }
    }
    contentBounds = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
    return true;
}

// The correction that closes a gap at the view's edges after the content has moved by `delta`.
// With a view from 0 to 100 and content from 0 to 300, a delta of 20 opens a gap at the low edge
// and gives -20.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Rect c, view;
    if (!Bounds(c, view)) return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        const float lo = c.min()[axis] + delta[axis];
        const float hi = c.max()[axis] + delta[axis];
        if (lo > view.min()[axis]) {
            offset[axis] = view.min()[axis] - lo;
        } else if (hi < view.max()[axis]) {
            offset[axis] = view.max()[axis] - hi;
        }
    }
    return offset;
}

bool ScrollRect::LocalCursor(const PointerEventData& data, Vector2& local) const {
    RectTransform* view = ViewRect();
    Canvas* root = view ? RootCanvasOf(*view) : nullptr;
    return root && ScreenToLocal(*view, *root, data.position, local);
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 current = c->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    // Listeners hear only of real moves, and get the position after the move.
    if (position != current) {
        c->SetAnchoredPosition(position);
        onValueChanged.Invoke(normalizedPosition());
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    Rect c, view;
    Vector2 result;
    if (!Bounds(c, view)) return result;
    for (int axis = 0; axis < 2; ++axis) {
        const float travel = (c.max()[axis] - c.min()[axis]) - (view.max()[axis] - view.min()[axis]);
        // 0 means the low edges meet, 1 the high edges. Content of 300 starting at -50 in a view
        // from 0 to 100 has 200 of travel and stands at 0.25.
        if (travel > 0.0f) result[axis] = (view.min()[axis] - c.min()[axis]) / travel;
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    Rect c, view;
    RectTransform* target = content.get();
    if (!target || !Bounds(c, view)) return;
    Vector2 position = target->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float travel = (c.max()[axis] - c.min()[axis]) - (view.max()[axis] - view.min()[axis]);
        // The reverse of normalizedPosition: 0.25 of a travel of 200 puts the content's low edge
        // 50 below the view's.
        const float wanted = view.min()[axis] - value[axis] * travel;
        position[axis] += wanted - c.min()[axis];
    }
    SetContentPosition(position);
    // Keeps this jump from being measured as drag speed in the next StepMotion.
    hasPrevious_ = false;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = Vector2::zero;
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* c = content.get();
    // From where the finger went down, so the content stays under it once the drag threshold is passed.
    PointerEventData start = data;
    start.position = data.pressPosition;
    if (!c || !LocalCursor(start, pointerStart_)) return;
    contentStart_ = c->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* c = content.get();
    Vector2 cursor;
    if (!dragging_ || !c || !LocalCursor(data, cursor)) return;
    // Worked out from the start of the drag, not from the last frame, so the elastic resistance
    // does not pile up.
    Vector2 position = contentStart_ + (cursor - pointerStart_);
    const Vector2 offset = CalculateOffset(position - c->anchoredPosition());
    // Brings the content to the edge; the elastic case then lets part of the pull back in.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Rect bounds, view;
        Bounds(bounds, view);
        // With an offset of -100 in a view of 100, the content ends about 35.5 past the edge.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 delta = data.scrollDelta * scrollSensitivity;
    // A vertical-only view scrolls with either wheel axis.
    if (!vertical && horizontal && delta.x == 0.0f) delta.x = delta.y;
    // The vertical axis is flipped: a positive wheel value lowers the content and shows what lies
    // above.
    Vector2 position = c->anchoredPosition() + Vector2(delta.x, -delta.y);
    // Elastic content may pass the edge here; StepMotion pulls it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentPosition(position);
}

void ScrollRect::StepMotion(float deltaTime) {
    RectTransform* c = content.get();
    if (!c || deltaTime <= 0.0f) return;
    const Vector2 offset = CalculateOffset(Vector2::zero);
    if (!dragging_ && (offset != Vector2::zero || velocity_ != Vector2::zero)) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Past the edge the spring takes over this axis, starting from the glide's speed, so
            // the content slows and returns without a jolt.
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity_[axis];
                position[axis] =
                    SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, deltaTime);
                // Ends the last crawl; otherwise tiny speeds would keep the motion going.
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                velocity_[axis] = speed;
            } else if (inertia) {
                // The power makes the slowdown independent of the frame rate: a rate of 0.25
                // halves the speed over half a second.
                velocity_[axis] *= std::pow(decelerationRate, deltaTime);
                if (std::fabs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
                position[axis] += velocity_[axis] * deltaTime;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition());
        SetContentPosition(position);
    }
    const Vector2 now = c->anchoredPosition();
    if (dragging_ && inertia && hasPrevious_) {
        const Vector2 frameVelocity = (now - previousPosition_) / deltaTime;
        // Blends over several frames, so one uneven frame does not set the glide: a frame of 0.02
        // seconds counts for a fifth.
        velocity_ = Vector2::Lerp(velocity_, frameVelocity, deltaTime * 10.0f);
    }
    // Recorded when idle too, so the first frame of a drag has a position to measure from.
    previousPosition_ = now;
    hasPrevious_ = true;
}

void ScrollRect::LateUpdate() {
    // Unscaled time keeps the view moving while the game's time scale is zero.
    StepMotion(Time::unscaledDeltaTime());
}

void ScrollRect::OnDisable() {
    // A disabled view may miss the end of its drag, so it starts again at rest.
    dragging_ = false;
    velocity_ = Vector2::zero;
    hasPrevious_ = false;
}

}  // namespace engine
