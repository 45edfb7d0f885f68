#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips the drawing and the touches of everything below it to its RectTransform's rectangle (as it
// stands on the screen, axis-aligned). A scroll view's viewport carries one.
class RectMask2D : public Component {};

}  // namespace engine
