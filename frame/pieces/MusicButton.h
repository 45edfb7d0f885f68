#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"

namespace menus {

// The music button of a scene: presses go to the music player; the picture shows whether music is off.
class MusicButton : public engine::Component {
public:
    // Settings.
    std::shared_ptr<engine::Sprite> normalMusicButton, normalMusicButton_Pressed;
    std::shared_ptr<engine::Sprite> muteMusicButton, muteMusicButton_Pressed;

    engine::Ref<engine::Button> mButton;

    // Bound to the button's click: one press of the music button, then the look.
    void OnInteract();
    // Shows the muted or the normal picture.
    void RefreshLook();

    // The look is right from the first frame, before any player starts.
    void Awake() override;
    void Start() override;
};

}  // namespace menus
