#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/AlphaTween.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScaleTween.h"
#include "engine/ui/Text.h"

namespace level {

class GameManager;

// The hint panel: a text with up to two pictures, shown and hidden by its animator's states
// "TutorialShow", "TutorialHover" and "TutorialHide".
class TutorialPanel : public engine::Component {
public:
    engine::Ref<engine::Text> uiText;
    engine::Ref<engine::Image> extraImage;
    engine::Ref<engine::Image> extraImage2;
    engine::Ref<engine::GameObject> imageContainer1;
    engine::Ref<engine::GameObject> imageContainer2;
    // Pops the pictures in.
    engine::Ref<engine::ScaleTween> imageTween;
    // Taken from the panel's own object when missing.
    engine::Ref<engine::Animator> animator;

    void Awake() override;

    void Set(const std::string& text, std::shared_ptr<engine::Sprite> image,
             std::shared_ptr<engine::Sprite> image2);
    void Show();
    void Show(const std::string& text);
    void Show(const std::string& text, std::shared_ptr<engine::Sprite> image,
              std::shared_ptr<engine::Sprite> image2);
    void Hide();
    // What the panel's speaker reads: the hint's text.
    std::string SpokenText() const;

private:
    engine::Animator* Anim();
    void SetImages(std::shared_ptr<engine::Sprite> image, std::shared_ptr<engine::Sprite> image2);
};

// The level's entry point to its hint panel.
class TutorialController : public engine::Component {
public:
    engine::Ref<TutorialPanel> currentTutorialPanel;
    engine::Ref<GameManager> gameManager;
    // Run-time: the hint has been opened (at start or by the child) in this level.
    bool shownOnce = false;

    void SetTutorialObject(const std::string& tutText, std::shared_ptr<engine::Sprite> tutImg,
                           std::shared_ptr<engine::Sprite> tutImg2);
    void ShowTutorialObject();
    void HideCurrentTutorialObject();
};

// A how-to slide viewer: slides shown one over the other, a next control, and a full-screen blocker that
// keeps touches off the level while it is open. Its animator plays "Show" and "Hide".
class HowToPlayUI : public engine::Component {
public:
    // One per slide; each on an object that carries the slide's picture.
    std::vector<engine::Ref<engine::ScaleTween>> howToSlides;
    int32_t currentSlide = 0;
    engine::Ref<engine::AlphaTween> blockerTween;
    engine::Ref<engine::Animator> animator;
    engine::Ref<GameManager> gameManager;

    void Start() override;

    // Puts the pictures on the first slides (as many as both have) and opens the viewer.
    void Show(const std::vector<std::shared_ptr<engine::Sprite>>& panels);
    // Opens the viewer with the slides' own content.
    void Show();
    void NextButton();
    // Skips the slides not yet seen and closes the viewer, as pressing next through them would.
    void Close();
    // The words on the slide shown last, read aloud with it; empty without a slide.
    std::string CurrentCaption() const;

private:
    void SetBlocking(bool blocking);
    void PlayState(const char* state);
};

}  // namespace level
