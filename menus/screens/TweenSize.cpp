/*
 * Animates a RectTransform's size: Begin snaps to the starting size and raises a flag, and Update
 * advances the timer until the end size is set exactly.
 */
#include "menus/screens/TweenSize.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace menus {

void TweenSize::Start() {
    if (auto* image = GetComponent<engine::Image>()) _image = image->ref<engine::Image>();
}

void TweenSize::SetSize(engine::Vector2 size) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&transform())) rect->SetSize(size);
}

void TweenSize::Begin(bool backwards) {
    SetSize(backwards ? to : from);
    reverse_ = backwards;
    lerping_ = true;
}

void TweenSize::PlayForward() {
    Begin(false);
}

void TweenSize::PlayReverse() {
    Begin(true);
}

void TweenSize::Update() {
    if (!lerping_) return;
    timer_ += engine::Time::deltaTime();
    // A duration of zero or less finishes on the first Update.
    const float t = duration > 0.0f ? timer_ / duration : 1.0f;
    // The curve starts and ends with no speed: t = 0.25 gives about 0.10 and t = 0.5 gives 0.5.
    // Past t = 1 the polynomial exceeds 1, hence the clamp.
    const float s = std::clamp(t * t * t * (t * (6.0f * t - 15.0f) + 10.0f), 0.0f, 1.0f);
    const engine::Vector2 start = reverse_ ? to : from;
    const engine::Vector2 end = reverse_ ? from : to;
    if (s >= 1.0f) {
        SetSize(end);
        timer_ = 0.0f;
        lerping_ = false;
        return;
    }
    SetSize({start.x + s * (end.x - start.x), start.y + s * (end.y - start.y)});
}

}  // namespace menus
