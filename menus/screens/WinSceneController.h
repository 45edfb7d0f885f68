#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AlphaTween;
class ScaleTween;
}  // namespace engine

namespace menus {

class TweenSize;

// The end scene: opens on a growing circle, shows "The End" and the closing words, then the ways on.
class WinSceneController : public engine::Component {
public:
    engine::Ref<TweenSize> invertedCircleTween;
    engine::Ref<engine::ScaleTween> theEndTween;
    engine::Ref<engine::AlphaTween> greatJorbTween;
    engine::Ref<engine::AlphaTween> thePointTtween;
    engine::Ref<engine::AlphaTween> learnMoreTween;
    engine::Ref<engine::AlphaTween> learnMoreTextTween;
    engine::Ref<engine::AlphaTween> menuTween;

    void Start() override;
    // Closes the circle, then loads the menu scene 2 s later.
    void ReturnToMenu();
    // The same way out, to the certificate scene.
    void GoToCertificate();

private:
    engine::Routine Closing();
    void CloseAndLoad(int buildIndex);
};

}  // namespace menus
