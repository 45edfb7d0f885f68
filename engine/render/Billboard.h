#pragma once

#include "engine/core/Component.h"

namespace engine {

// Marks a SpriteRenderer's object as camera-facing: each camera draws the sprite turned to face it, keeping
// the object's position and scale. Without it a sprite lies in its object's x-y plane.
class Billboard : public Component {};

}  // namespace engine
