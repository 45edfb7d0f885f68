#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class ScaleTween;
class Sprite;
class Text;
}  // namespace engine

namespace menus {

// How a level button shows its status so that a child sees it without reading and without telling
// colours apart: a locked level shows a padlock (its number is hidden and a dialogue icon shrinks
// into a corner), a beaten one a star (a heart when it was won tracing the path the help showed), and
// the level to play next breathes gently.
class LevelButtonLook : public engine::Component {
public:
    std::shared_ptr<engine::Sprite> availableSprite;
    std::shared_ptr<engine::Sprite> beatenSprite;
    std::shared_ptr<engine::Sprite> lockedSprite;
    // Optional: a beaten level won with the whole path shown to trace (a heart instead of the star).
    std::shared_ptr<engine::Sprite> helpedSprite;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> number;
    // Optional: the dialogue icon, big in the middle while playable, a corner badge while locked.
    engine::Ref<engine::Image> dialogIcon;
    // Optional: a looping scale tween that marks a playable, not yet beaten level.
    engine::Ref<engine::ScaleTween> pulse;

    // status: "available", "beaten", or anything else for locked; helped: the last win used the whole path.
    void Show(const std::string& status, bool helped = false);
    const std::string& shown() const { return shown_; }

private:
    std::string shown_;
};

}  // namespace menus
