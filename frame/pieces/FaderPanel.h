#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/AlphaTween.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace menus {

// The full-screen black overlay every scene has: fades the scene in and out, blocks touches while the
// screen is dark, and in the level scene shows the title card ("Level N", a line, the level's name) on
// black before the puzzle is revealed.
//
// The fader's own object carries the alpha tween (start transparent, end opaque black) and the raw image.
// The title-card texts and tweens are optional: a scene without them fades the same way.
class FaderPanel : public engine::Component {
public:
    // Settings.
    engine::Ref<engine::RawImage> faderImage;
    engine::Ref<engine::Text> levelNumberText;
    engine::Ref<engine::Text> levelNameText;
    engine::Ref<engine::AlphaTween> levelNumberTween;
    engine::Ref<engine::AlphaTween> levelNameTween;
    engine::Ref<engine::AlphaTween> levelLineTween;

    // Taken from the fader's own object (at Awake, so a scene controller may fade before Start).
    engine::Ref<engine::AlphaTween> tweenAlpha;

    // The screen black at once.
    void SetToBlack();
    // Clear to black over the duration; touches are blocked from the first frame.
    void FadeToBlack(float _duration);
    // Black to clear over the duration; touches pass again 0.1 s (real time) after the fade begins.
    void FadeIn(float _duration);
    // The title card on black: "number" after 0.3 s, the line after 0.8 s, the name after 1.3 s, all gone
    // and the fade-in (over _duration) at 3.1 s, touches let through 0.2 s later. Real time throughout.
    void FadeInLevelStuff(float _duration, const std::string& number, const std::string& levelName);
    // The same with words built in the shown language, built again when the language changes.
    void FadeInLevelStuff(float _duration, std::function<std::string()> number,
                          std::function<std::string()> levelName);

    // Whether the fader blocks touches now.
    bool BlocksTouches() const;

    void Awake() override;

private:
    void Fade(float duration, bool toBlack);
    void SetTouchTarget(bool blocks);
    void SetTweenValue(float value);
    engine::Routine TitleCard(float duration);
    engine::RoutineHandle titleCard_;
};

}  // namespace menus
