#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Draws a sprite in a RectTransform: whole, nine-sliced by the sprite's border, tiled, or partly
// filled (a progress bar or a radial clock wipe).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Where the fill starts. Horizontal: Left, Right. Vertical: Bottom, Top. Radial90: a corner,
    // BottomLeft, TopLeft, TopRight, BottomRight. Radial180 and Radial360: a side, Bottom, Left, Top,
    // Right. The numbers are what fillOrigin holds.
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    // Sliced and tiled: draw the middle part too.
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    // Share of the image shown when Filled; drawing clamps it to [0, 1].
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    int fillOrigin = 0;
};

}  // namespace engine
