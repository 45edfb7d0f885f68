#include "frame/pieces/MusicButton.h"

#include "engine/ui/Image.h"
#include "frame/pieces/MusicCoordinator.h"

namespace menus {

void MusicButton::Awake() {
    RefreshLook();
}

void MusicButton::Start() {
    mButton = GetComponent<engine::Button>();
    if (auto* button = mButton.get()) engine::Bind(button->onClick, this, &MusicButton::OnInteract);
    RefreshLook();
}

void MusicButton::OnInteract() {
    MusicCoordinator::MusicButton_OnClick();
    RefreshLook();
}

void MusicButton::RefreshLook() {
    auto* image = GetComponent<engine::Image>();
    if (image == nullptr) return;
    const bool muted = MusicCoordinator::MutedByChoice();
    // The pressed pictures are not shown: the toolkit's buttons show presses as a tint.
    image->sprite = muted ? muteMusicButton : normalMusicButton;
}

}  // namespace menus
