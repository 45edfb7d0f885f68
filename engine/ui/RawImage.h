#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Draws a texture (any texture, not a sprite) in a RectTransform.
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;
    // The part of the texture shown, in texture fractions.
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
