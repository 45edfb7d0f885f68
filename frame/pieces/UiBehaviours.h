#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Tween.h"

// Small independent behaviours the scenes attach to UI objects and sprites. Random values are uniform; a
// float range includes both ends. Game time is scaled by the time scale, real time is not.
namespace menus {

// Plays its sprites on the object's image as a looping flip-book in real time.
class ImageAnimator : public engine::Component {
public:
    bool isPlaying = false;
    float fps = 10.0f;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;

    // From frame 0.
    void Play();
    // The frame shown stays.
    void Stop();
    void Start() override;

private:
    engine::Routine Cycle();
    engine::Ref<engine::Image> image_;
    engine::RoutineHandle cycle_;
    size_t frame_ = 0;
};

// Guards a button against repeated presses: non-interactable for clickDelay seconds of game time.
class ButtonEnabledDelay : public engine::Component {
public:
    float clickDelay = 0.5f;
    void OnClick();
    void ExecuteDelay();

private:
    engine::Routine Delay();
};

// Keeps a scroll view moving at targetVelocity, pausing for delayToRestart seconds after a drag.
class AutoScroll : public engine::Component {
public:
    engine::Vector2 targetVelocity{0.0f, 1.0f};
    float delayToRestart = 2.0f;
    void PauseOnDrag();
    // Back to the top, paused.
    void ResetScroll();
    bool paused() const { return paused_; }
    void Update() override;

private:
    bool paused_ = false;
    float pauseTimer_ = 0.0f;
};

// At start: gives the tween a random duration in [range.x, range.y] and a start delay in [0, 1] s, so
// identical decorations do not move in step.
class RandomizeTween : public engine::Component {
public:
    engine::Ref<engine::Tween> tween;
    engine::Vector2 range{1.0f, 2.0f};
    void Start() override;
};

// At start: scale (s, s, 1) with s in [minScale, maxScale].
class RandomScale : public engine::Component {
public:
    float minScale = 0.9f;
    float maxScale = 1.1f;
    void Start() override;
};

// At start: the image shows "Backgrounds/" + one of bgs, picked at random.
class RandomBG : public engine::Component {
public:
    std::vector<std::string> bgs;
    void Start() override;
};

// Scales the UI object to the screen's shape, at start and whenever the resolution changes.
class AdjustScaleWithAspectRatio : public engine::Component {
public:
    float scalingAmount = 1.0f;
    float maxScale = 1.0f;
    bool fourByThreeFix = false;
    // The scale for a screen of that size.
    float ScaleFor(int width, int height) const;
    void Start() override;
    void Update() override;

private:
    void Apply();
    int width_ = 0, height_ = 0;
};

// Keeps the image's width at its height times its sprite's width-to-height ratio (taken at start).
class PreserveAspectRatio : public engine::Component {
public:
    void Start() override;
    void Update() override;

private:
    float ratio_ = 0.0f;
};

// A faded-out panel cannot be touched: the object's canvas group is interactable and blocks touches
// exactly when its alpha is at least alphaCutoff.
class DisableWhileInvisible : public engine::Component {
public:
    float alphaCutoff = 0.01f;
    void Update() override;
};

// The object's image catches touches exactly when the object's button is interactable.
class ButtonInteractableAffectsRaycastTarget : public engine::Component {
public:
    void Update() override;
};

// Runs onClick when its object is pressed, and also when a drag passes over it with onDragEnabled.
class SimpleButton : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerEnterHandler {
public:
    engine::Event<> onClick;
    bool onDragEnabled = false;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerEnter(engine::PointerEventData& data) override;
};

// Components without a visible behaviour; no scene adds them.
class ButtonTextColorer : public engine::Component {
public:
    void Start() override;
};
class ChangeButtonTextColor : public engine::Component {
public:
    void Start() override;
};
class EnableLocationServices : public engine::Component {
public:
    static bool enabledOnce;  // records that Enable was called
    void Enable();
};
class EventCaller : public engine::Component {
public:
    void LearnMoreButton() {}
    void YesLearnMoreButton() {}
    void HelpButton() {}
    void PlayButton() {}
    void StopButton() {}
};

}  // namespace menus
