/*
 * Shows the kept steps of a paused run as a strip and turns touches on it into moves of the world.
 * LateUpdate asks the game manager each frame whether the run is paused, fades the strip, and
 * while paused rebuilds the pieces if the range of steps changed before it places the knob. The
 * three pointer handlers share MoveToPointer, which turns the touch into a fraction of the track
 * and lets StepAt pick the step. FractionOf is the way back, from a step to its place, and serves
 * notches, marks and knob alike.
 */
#include "level/play/RunTimeline.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilding.h"
#include "level/play/GameManager.h"

namespace level {

namespace {
using Assets::Scripts::WumpetLogic::RunHistory;
using Assets::Scripts::WumpetLogic::StepMark;
}  // namespace

void RunTimeline::LateUpdate() {
    const bool paused = gameManager && gameManager->RunPaused();
    // Touches are switched at the moment the pause starts or ends, without waiting for the fade
    // below.
    if (paused != _shown) {
        _shown = paused;
        if (group) {
            group->interactable = paused;
            group->blocksRaycasts = paused;
        }
    }
    if (engine::CanvasGroup* fade = group.get()) {
        // Unscaled time keeps the fade running whatever the game's time scale is. With 0.2
        // seconds, a frame of 0.02 seconds moves alpha by 0.1; a fade time of zero or less
        // finishes in one frame.
        const float step = fadeSeconds > 0.0f ? engine::Time::unscaledDeltaTime() / fadeSeconds : 1.0f;
        fade->alpha = engine::Mathf::MoveTowards(fade->alpha, paused ? 1.0f : 0.0f, step);
    }
    if (!paused) return;
    // Being paused implies that gameManager is set, so Rebuild and PlaceKnob use it unchecked.
    const RunHistory& history = gameManager->runHistory;
    // _built is needed beside the range: a run whose only kept step is 0 would equal the initial
    // values and get no notches.
    if (!_built || history.FirstStep() != _builtFirst || history.LastStep() != _builtLast) Rebuild();
    PlaceKnob();
}

// With steps 4 to 8 kept, step 5 stands at 1 / 4 = 0.25. Steps outside the range are moved to its
// nearer end. The subtraction is unsigned and relies on the first step not lying after the last.
float RunTimeline::FractionOf(size_t step) const {
    if (!gameManager) return 0.0f;
    const RunHistory& history = gameManager->runHistory;
    const size_t span = history.LastStep() - history.FirstStep();
    // A single step stands in the middle, which also avoids dividing by zero.
    if (span == 0) return 0.5f;
    const size_t clamped = std::clamp(step, history.FirstStep(), history.LastStep());
    return static_cast<float>(clamped - history.FirstStep()) / static_cast<float>(span);
}

// With steps 4 to 8 kept, 0.4 gives 1.6 steps along, rounded to 2, so step 6. Fractions beyond the
// ends of the track give the first or last step.
size_t RunTimeline::StepAt(float fraction) const {
    if (!gameManager) return 0;
    const RunHistory& history = gameManager->runHistory;
    const auto span = static_cast<float>(history.LastStep() - history.FirstStep());
    const float along = std::clamp(fraction, 0.0f, 1.0f) * span;
    return history.FirstStep() + static_cast<size_t>(std::lround(along));
}

// Grows the pool until the index exists and refills an empty entry in place, so the reference
// returned is to a live piece. The track must be set. Pieces are no raycast targets, so they do
// not catch touches meant for the strip.
engine::GameObject& RunTimeline::Pooled(std::vector<engine::Ref<engine::GameObject>>& pool, size_t index) {
    while (pool.size() <= index || !pool[index]) {
        engine::GameObject* made = engine::ui::Element(track->transform(), "TimelinePiece");
        made->AddComponent<engine::Image>([](engine::Image& image) { image.raycastTarget = false; });
        if (pool.size() <= index) {
            pool.emplace_back(made);
        } else {
            pool[index] = made;
        }
    }
    return *pool[index];
}

void RunTimeline::Rebuild() {
    // Leaving before the built range is stored makes LateUpdate try again on later frames.
    if (!track) return;
    const RunHistory& history = gameManager->runHistory;
    _built = true;
    _builtFirst = history.FirstStep();
    _builtLast = history.LastStep();

    size_t notches = 0;
    size_t marks = 0;
    const auto place = [](engine::GameObject& piece, engine::Vector2 anchor, engine::Vector2 pivot,
                          engine::Vector2 position, engine::Vector2 size) {
        engine::RectTransform& rect = engine::ui::RectOf(piece);
        rect.SetAnchors(anchor, anchor);
        rect.SetPivot(pivot);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
    };
    for (size_t step = _builtFirst; step <= _builtLast; ++step) {
        const float at = FractionOf(step);
        // A reused piece may have stood for another step, so its name, place and look are all set
        // again.
        engine::GameObject& notch = Pooled(_notches, notches++);
        notch.name = "TimelineStep" + std::to_string(step);
        notch.SetActive(true);
        place(notch, {at, 0.5f}, {0.5f, 0.5f}, {}, notchSize);
        auto* image = notch.GetComponent<engine::Image>();
        image->sprite = notchSprite;
        image->color = notchColor;

        // Marks stack upward from the strip's top edge, one shape per kind.
        const struct {
            uint8_t bit;
            const char* name;
            const std::shared_ptr<engine::Sprite>& sprite;
        } kinds[] = {{StepMark::SoulFound, "TimelineFound", foundSprite},
                     {StepMark::SoulDied, "TimelineDied", diedSprite},
                     {StepMark::WumpetStopped, "TimelineStopped", stoppedSprite}};
        // Kinds that are absent leave no gap. At a mark size of 64 the second mark starts at 51.2
        // and the third at 102.4, each overlapping the one below by a fifth.
        float height = 0.0f;
        for (const auto& kind : kinds) {
            if ((history.Marks(step) & kind.bit) == 0) continue;
            engine::GameObject& mark = Pooled(_marks, marks++);
            mark.name = kind.name + std::to_string(step);
            mark.SetActive(true);
            place(mark, {at, 1.0f}, {0.5f, 0.0f}, {0.0f, height}, {markSize, markSize});
            auto* picture = mark.GetComponent<engine::Image>();
            picture->sprite = kind.sprite;
            picture->preserveAspect = true;
            height += markSize * 0.8f;
        }
    }
    // Pieces left over from a longer range are hidden and kept for a later rebuild.
    for (size_t i = notches; i < _notches.size(); ++i)
        if (_notches[i]) _notches[i]->SetActive(false);
    for (size_t i = marks; i < _marks.size(); ++i)
        if (_marks[i]) _marks[i]->SetActive(false);
    // Drawn above the notches.
    if (knob) knob->SetAsLastSibling();
}

void RunTimeline::PlaceKnob() {
    if (!knob) return;
    const float at = FractionOf(gameManager->runHistory.ShownStep());
    knob->SetAnchors({at, 0.5f}, {at, 0.5f});
    knob->SetAnchoredPosition({});
}

// An event that arrives after the run has resumed is ignored through _shown.
void RunTimeline::MoveToPointer(const engine::PointerEventData& data) {
    if (!_shown || !track || !gameManager) return;
    const engine::Canvas* root = engine::RootCanvasOf(*track);
    engine::Vector2 local;
    if (root == nullptr || !engine::ScreenToLocal(*track, *root, data.position, local)) return;
    const engine::Rect area = track->rect();
    if (area.width <= 0.0f) return;
    // On a track 800 wide with its left edge at -400, a touch at 200 gives 0.75. The knob is
    // placed from the step the world shows, so it snaps to steps instead of following the finger,
    // and it stays put when the move is refused.
    if (gameManager->MoveToStep(StepAt((local.x - area.xMin()) / area.width))) PlaceKnob();
}

void RunTimeline::OnPointerDown(engine::PointerEventData& data) {
    MoveToPointer(data);
}

void RunTimeline::OnBeginDrag(engine::PointerEventData& data) {
    MoveToPointer(data);
}

void RunTimeline::OnDrag(engine::PointerEventData& data) {
    MoveToPointer(data);
}

}  // namespace level
