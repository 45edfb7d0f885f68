#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/ui/AlphaTween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace level {
class HowToPlayUI;
class TutorialPanel;
}  // namespace level

namespace world {
class TextureAnimator;
}

// Builders of the level scene's screen furniture, each making one panel under a canvas and answering the
// parts the scene wires together. Layouts are for the menus' 1920 x 1080 reference canvas.
namespace scenes::playlevel {

struct Hud {
    engine::Ref<engine::GameObject> root;  // "HUD"
    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<engine::Animator> animator;  // states "Show" and "Hide"
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Button> play, stop, step, back, hint;
    engine::Ref<engine::GameObject> hintReminder;
    engine::Ref<engine::GameObject> titlePlate;
    // The 1x / 2x toggle beside Play, and its picture.
    engine::Ref<engine::Button> speed;
    engine::Ref<engine::Image> speedIcon;
    // Laid over Stop, pulsing, when a run can no longer be won.
    engine::Ref<engine::GameObject> retryInvite;
};
Hud BuildHud(engine::Transform& canvas);

// The hint panel and its "HintCloseButton".
level::TutorialPanel* BuildHintPanel(engine::Transform& canvas, engine::Ref<engine::Button>& closeButton);

// A how-to viewer with `slides` slides (the split introduction plays the "HowTo/SplitIntro" frames on its
// one slide) and its "HowToNextButton".
level::HowToPlayUI* BuildHowToViewer(engine::Transform& canvas, const std::string& name, int slides,
                                     bool splitIntroduction);

// The friendly card shown when the chosen level does not exist (inactive until then).
engine::GameObject* BuildMissingLevelCard(engine::Transform& canvas);

struct RunEffects {
    engine::Ref<world::TextureAnimator> startRun;
    engine::Ref<engine::AlphaTween> filmGrain, multiply;
};
RunEffects BuildRunEffects(engine::Transform& canvas);

}  // namespace scenes::playlevel
