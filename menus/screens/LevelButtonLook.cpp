/*
 * Turns a level's status into its button's sprite, number, icon and pulse, skipping parts that are
 * not set.
 */
#include "menus/screens/LevelButtonLook.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaleTween.h"
#include "engine/ui/Text.h"

namespace menus {

void LevelButtonLook::Show(const std::string& status, bool helped) {
    shown_ = status;
    const bool beaten = status == "beaten";
    const bool locked = !beaten && status != "available";
    if (engine::Image* picture = image.get()) {
        // Without a helped sprite, a helped win falls back to the ordinary beaten one.
        const auto& won = helped && helpedSprite ? helpedSprite : beatenSprite;
        const auto& sprite = beaten ? won : locked ? lockedSprite : availableSprite;
        if (sprite) picture->sprite = sprite;
    }
    if (engine::Text* label = number.get()) label->SetEnabled(!locked);
    if (engine::Image* icon = dialogIcon.get()) {
        auto& place = static_cast<engine::RectTransform&>(icon->transform());
        if (locked)
            place.SetAnchors({0.5f, 0.1f}, {0.86f, 0.46f});
        else
            place.SetAnchors({0.18f, 0.2f}, {0.82f, 0.86f});
        // With no extra size the icon fills its anchor box: 0.86 - 0.5 = 36% of the parent's width
        // when locked, 64% otherwise.
        place.SetSizeDelta({0.0f, 0.0f});
        place.SetAnchoredPosition({0.0f, 0.0f});
    }
    if (engine::ScaleTween* breathing = pulse.get()) {
        const bool next = !locked && !beaten;
        breathing->SetEnabled(next);
        // Otherwise a stopped pulse would leave the button at whatever size it had reached.
        if (!next) breathing->transform().SetLocalScale(breathing->from);
    }
}

}  // namespace menus
