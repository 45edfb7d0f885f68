#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "support/tween/TweenAlpha_ZT.h"
#include "support/tween/UITweener_ZT.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace Corvane::Zentrio {

// A panel that shows and hides by its tweener. `showing` changes at once; the tween catches up.
class SimplePanel : public engine::Component {
public:
    engine::Ref<support::UITweener_ZT> showTween;
    bool showing = false;

    void Show();
    void Hide();
    void Toggle();
    // Finds the tweener on this object when none is set yet.
    void SetTween();

    void Start() override { SetTween(); }
};

// A cover shown while something loads: it blocks touches while shown.
class LoadingPanel : public engine::Component {
public:
    engine::Ref<support::TweenAlpha_ZT> showTween;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    void Show();
    void Hide();
    void Awake() override;
};

// A cover that shows an error message.
class ErrorPanel : public engine::Component {
public:
    engine::Ref<support::TweenAlpha_ZT> showTween;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> errorLabel;

    void Show(const std::string& errorMessage);
    void Hide();
    void Start() override;

private:
    void LookUp();
};

// The darkening layer behind the overlay's panels; while dark it catches taps (which reach the overlay's
// darkener handler through darkImage).
class OverlayFadeController : public engine::Component {
public:
    engine::Ref<support::TweenAlpha_ZT> fadeTween;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Image> darkImage;

    void Darken();
    void Undarken();
};

// Keeps a canvas group touchable exactly while it is visible.
class AlphaSetsInteractable : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;

    void Start() override;
    void Update() override;
};

// A plain darkener.
class ZT_Darkener : public engine::Component {
public:
    engine::Ref<support::TweenAlpha_ZT> tween;

    void Darken();
    void UnDarken();
};

// Has no behaviour; the overlay only looks it up.
class WebViewController : public engine::Component {};

}  // namespace Corvane::Zentrio
