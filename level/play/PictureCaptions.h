#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

namespace level {

// The English caption of a how-to slide or hint picture ("HowTo/Path_1", or a frame of a set such as
// "HowTo/SplitIntro/03"); empty for a picture without one. The pictures carry no words of their own, so
// the caption is shown in the player's language.
std::string_view CaptionOf(std::string_view picture);

// Sits on a slide or hint picture and writes the picture's caption into its label.
class PictureCaption : public engine::Component {
public:
    engine::Ref<engine::Text> label;

    void ShowFor(const engine::Sprite* picture);
};

}  // namespace level
