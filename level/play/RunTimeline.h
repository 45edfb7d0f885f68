#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace level {

class GameManager;

// The strip under the grid while a run is paused: a notch per step kept ("TimelineStep<N>"), marks above
// the steps where a soul was found or died or a Wumpet was stopped (each its own shape), and a knob on
// the step the world shows. A tap or a drag along the strip moves the world to the step under the finger.
class RunTimeline : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler {
public:
    // Settings.
    engine::Ref<GameManager> gameManager;
    // Faded in while a run is paused, out (and deaf to touches) otherwise.
    engine::Ref<engine::CanvasGroup> group;
    // The steps stand along it, from its left end to its right; notches and marks are made under it.
    engine::Ref<engine::RectTransform> track;
    engine::Ref<engine::RectTransform> knob;
    std::shared_ptr<engine::Sprite> notchSprite, foundSprite, diedSprite, stoppedSprite;
    engine::Color notchColor{0.24f, 0.14f, 0.08f, 0.85f};
    engine::Vector2 notchSize{8.0f, 40.0f};
    float markSize = 64.0f;
    float fadeSeconds = 0.2f;

    void LateUpdate() override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;

    // Where a kept step stands along the track, 0 (its left end) to 1; and the kept step nearest to a
    // point there.
    float FractionOf(size_t step) const;
    size_t StepAt(float fraction) const;
    bool Shown() const { return _shown; }

private:
    void Rebuild();
    void PlaceKnob();
    void MoveToPointer(const engine::PointerEventData& data);
    engine::GameObject& Pooled(std::vector<engine::Ref<engine::GameObject>>& pool, size_t index);

    std::vector<engine::Ref<engine::GameObject>> _notches;
    std::vector<engine::Ref<engine::GameObject>> _marks;
    bool _shown = false;
    // The steps the notches were made for; rebuilt when the run's kept steps change.
    size_t _builtFirst = 0;
    size_t _builtLast = 0;
    bool _built = false;
};

}  // namespace level
