#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

// What every drawn UI element has: a tint, whether it catches touches, and an optional material that
// replaces the default UI one.
class Graphic : public Component {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    // A touch target: receives pointer presses and so blocks them from reaching what lies behind.
    bool raycastTarget = true;
    std::shared_ptr<Material> material;
    // The colour transition of the control this graphic shows (see Selectable); multiplied into color
    // when drawn, so tweens and scenes keep owning color.
    Color stateTint{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine
